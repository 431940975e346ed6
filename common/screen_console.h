// The screen console: the console of the programs that clear the screen, put
// the cursor and edit typed lines themselves.
//
// Output to a terminal: ClrScr clears the screen and homes the cursor, GotoXY
// moves the cursor (ANSI sequences; positions outside 80 x 25 are ignored),
// and code page 866 is shown as UTF-8 when the locale uses UTF-8. Output to
// anything else: ClrScr writes nothing, GotoXY to column 1 of row 1 writes a
// CR, and the bytes pass unchanged, so a captured run reads as the screen.
//
// Input from a terminal: the terminal is in raw mode for the whole run (typed
// keys are never echoed by the terminal, also while the program computes) and
// lines are edited here (line_editor.h) with the echo written to the console;
// key sequences of arrows and function keys are dropped (terminal.h). Input
// redirected: a line ends at CR, at LF or at CR LF, nothing is echoed, and at
// the end of the input a read gives an empty line. Either way, every line that
// the program reads reaches it as the line and CR LF.
//
// Waits serve the graphics window (input_wait.h); keys typed in the window
// are edited like typed keys. While a graphics screen is
// open, nothing typed is echoed (the text screen is not what is shown then).
//
// Output to a terminal is passed on at least every kFlushInterval while the
// program keeps writing, so that what a program shows while it computes (a
// counter put at the same place, say) moves; output to anything else is
// written in blocks.
//
// KeyPressed: true when a typed key (or window key) is waiting or the input
// has ended; the key stays unread. A poll that finds nothing waits a few
// milliseconds for a key, so that a polling loop does not spin the processor.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "common/console.h"

namespace etudes {

// ClrScr and GotoXY as a terminal takes them: the screen cleared with the
// cursor at the top left, and the cursor moved to a position of the 80 x 25
// screen (nothing for a position outside it).
inline constexpr std::string_view kClearScreenSequence = "\x1b[H\x1b[2J";
std::string cursor_sequence(int column, int row);

// The input of a console that edits typed keys into lines: besides the lines,
// it tells KeyPressed whether a key waits (waiting a few milliseconds when none
// does, so that a polling loop does not spin).
class KeyInput : public ByteSource {
 public:
  virtual bool key_waiting() = 0;

  // Up to one finished line (with its CR LF) a read, waiting for the next
  // line when none is finished; 0 once the input has ended.
  std::size_t read(char* buf, std::size_t n) final;

 protected:
  // Puts the next finished line into lines_, or returns with lines_ empty
  // when the input has ended.
  virtual void wait_for_line() = 0;

  std::string lines_;  // finished lines, each with CR LF
};

// A console over a KeyInput. With `positions` on, ClrScr and GotoXY write the
// sequences above; otherwise they act as on a console that is no terminal.
// KeyPressed flushes the output, tells the graphics screen that a key poll
// begins and is true when a key waits; the key stays unread.
class KeyConsole : public Console {
 public:
  KeyConsole(std::unique_ptr<KeyInput> in, std::unique_ptr<ByteSink> out, bool positions);

  void clr_scr() override;
  void goto_xy(int column, int row) override;
  bool key_pressed() override;

 private:
  // Takes over `input`.
  KeyConsole(KeyInput* input, std::unique_ptr<ByteSink> out, bool positions);

  KeyInput* input_;
  bool positions_;
};

// The screen console over standard input and output (the process console of
// ConsoleKind::kScreen, process_console.h).
std::unique_ptr<Console> make_screen_console();

inline constexpr std::chrono::milliseconds kFlushInterval{50};

}  // namespace etudes
