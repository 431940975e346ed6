/*
 * Turns single keys into an edited line and the bytes that show each change on the screen. feed
 * builds the text in line_; Enter copies it to finished_, for take_line to hand out, and to
 * previous_, from which recall draws.
 */
#include "common/line_editor.h"

namespace etudes {

namespace {
constexpr char kBackspace = 8, kDelete = 127, kCtrlS = 19;
constexpr char kEsc = 27, kCtrlA = 1;
constexpr char kCtrlD = 4, kCtrlF = 6;
constexpr char kEnter = '\r';
}  // namespace

void LineEditor::erase_last(std::string* echo) {
  if (line_.empty()) return;
  line_.pop_back();
  echo->append("\b \b");
}

void LineEditor::recall(std::size_t count, std::string* echo) {
  while (count-- > 0 && line_.size() < previous_.size() && line_.size() < kMaxLength) {
    // The length of line_ is also the position in previous_: with "h" typed after "hello", recall
    // goes on at "e".
    char c = previous_[line_.size()];
    line_.push_back(c);
    echo->push_back(c);
  }
}

bool LineEditor::feed(char key, std::string* echo) {
  switch (key) {
    case kEnter:
      finished_ = line_;
      previous_ = line_;
      line_.clear();
      echo->append("\r\n");
      return true;
    case kBackspace:
    case kDelete:
    case kCtrlS:
      erase_last(echo);
      return false;
    case kEsc:
    case kCtrlA:
      while (!line_.empty()) erase_last(echo);
      return false;
    case kCtrlD:
      recall(1, echo);
      return false;
    case kCtrlF:
      recall(kMaxLength, echo);
      return false;
    default:
      break;
  }
  // Without the cast, letters from 128 up would be negative where char is signed, and be dropped
  // here.
  if (static_cast<unsigned char>(key) < 32) return false;  // other control keys
  if (line_.size() < kMaxLength) {
    line_.push_back(key);
    echo->push_back(key);
  }
  return false;
}

std::string LineEditor::take_line() {
  std::string line;
  line.swap(finished_);
  return line;
}

}  // namespace etudes
