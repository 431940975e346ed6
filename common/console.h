// The console a program talks to: buffered output of code page 866 bytes, an
// input read by the shared reading rules, and the screen console services
// (ClrScr, GotoXY, KeyPressed). Output is flushed before the input waits and
// when the run ends, so a prompt is always shown before the program waits.
//
// Every read from the input tells the graphics screen, if one is open, that
// the program starts to wait for a console line (input_wait.h).
//
// The base class behaves as a console whose output is no terminal: ClrScr
// writes nothing, GotoXY to column 1 of row 1 writes a CR, and KeyPressed is
// true when input is waiting or has ended.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/byte_io.h"
#include "common/text_input.h"
#include "common/text_output.h"

namespace etudes {

class Console {
 public:
  Console(std::unique_ptr<ByteSource> in, std::unique_ptr<ByteSink> out);
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void write(std::string_view bytes) { out_.write(bytes); }
  void write_line(std::string_view bytes = {}) { out_.write_line(bytes); }
  void flush() { out_.flush(); }
  // Passes the output on at least every `interval` while the program keeps
  // writing (a console on a terminal, to show progress); see TextOutput.
  void flush_output_every(std::chrono::milliseconds interval) { out_.set_flush_interval(interval); }
  // Drops buffered output that can no longer be written.
  void discard_output() { out_.discard(); }
  TextInput& in() { return in_; }

  virtual void clr_scr() {}
  // Columns and rows count from 1.
  virtual void goto_xy(int column, int row);
  virtual bool key_pressed();

 private:
  TextOutput out_;
  TextInput in_;
};

// When the console's input has ended (or stands at a Ctrl-Z) as a question
// is asked, it could never be answered: the question's line is ended,
// `message` written on a line of its own, and the run ended with
// `exit_code`. Otherwise nothing happens.
void end_if_input_ended(Console& console, std::string_view message, int exit_code);

// The plain console over standard input and output. When standard output
// is a terminal, the code page 866 bytes are shown in the terminal's
// character set (charset.h), and typed text comes back as code page 866;
// when standard input is a terminal, Enter reaches the reading rules as CR
// LF. Redirected bytes pass unchanged. Keys typed in a graphics window reach
// the input as typed lines, their echo shown on this console.
std::unique_ptr<Console> make_plain_console();

// Standard output; code page 866 is shown in the terminal's character set
// when it is a terminal.
std::unique_ptr<ByteSink> make_stdout_sink();

}  // namespace etudes
