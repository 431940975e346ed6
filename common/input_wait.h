// The one place where a program waits for the user. The console waits here
// for its input; a graphics window registers itself as the pump, so that it
// keeps repainting while the program waits and so that keys typed in it reach
// the console as typed keys.
#pragma once

#include <string>
#include <string_view>

namespace etudes {

enum class WaitKind {
  kLine,     // the program starts to wait for a console line
  kKeyPoll,  // the program asks whether a key was pressed (KeyPressed)
};

class InputPump {
 public:
  virtual ~InputPump() = default;
  // A wait of the given kind begins: the screen is presented (and a snapshot
  // taken, when snapshots are on).
  virtual void wait_begins(WaitKind kind) = 0;
  // Serves the pending window events without blocking and appends the keys
  // typed in the window, as the bytes a terminal in raw mode sends: code page
  // 866 characters, '\r' for Enter, 8 for Backspace, 27 for Esc, control keys
  // as their control codes; keys with no byte (arrows, function keys) are
  // dropped. May end the run (throw ProgramStop) when the window is closed.
  virtual void pump(std::string* keys) = 0;
};

// The registered pump, or null. The graphics screen sets it while it is open.
void set_input_pump(InputPump* pump);
InputPump* input_pump();

// Tells the pump, if any, that a wait begins.
void notify_wait_begins(WaitKind kind);

// Bytes that a query of the terminal read from it and that were no answer:
// keys the user typed ahead, as the terminal sent them. The console's reader
// of standard input takes them before it reads standard input again.
void keep_typed_ahead(std::string_view bytes);
// The kept bytes (empty when there are none); they are handed out once.
std::string take_typed_ahead();
bool has_typed_ahead();

// Waits until `fd` is readable or the pump yields keys (appended to *keys).
// Returns true when fd is readable. Without a pump it simply blocks on fd.
// After a stop (Ctrl-Z) and continue, the resumers (restore.h) run here and
// in notify_wait_begins.
bool wait_for_input(int fd, std::string* keys);

}  // namespace etudes
