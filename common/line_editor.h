// The console's line input with simple editing, fed one key at a time (from a
// terminal in raw mode or from the graphics window): Backspace or Ctrl-S
// deletes the last character, Esc or Ctrl-A the whole line, Ctrl-D and Ctrl-F
// bring back one or all of the remaining characters of the line typed before,
// Enter ends the line; other control characters are ignored. A line holds at
// most 126 characters.
#pragma once

#include <cstddef>
#include <string>

namespace etudes {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 126;

  // Takes one key (a code page 866 byte; '\r' is Enter) and appends to *echo
  // what the screen shows for it. Returns true when the key ended the line.
  bool feed(char key, std::string* echo);
  // The line that Enter ended; the editor then starts an empty line and
  // remembers this one as the line typed before.
  std::string take_line();
  const std::string& current() const { return line_; }

 private:
  void erase_last(std::string* echo);
  void recall(std::size_t count, std::string* echo);

  std::string line_;
  std::string previous_;
  std::string finished_;
};

}  // namespace etudes
