/*
 * Interprets a line of text as a small program, using 1-based 16-bit positions. Text answers reads
 * at any position, so the loop in run_commands needs no bounds checks of its own before fetching.
 * The run function feeds it the first input line and writes the result.
 */
#include "cmdrun/cmdrun.h"

#include <string>

#include "common/data_file.h"
#include "common/number_text.h"

namespace etudes::cmdrun {

namespace {

// The program text as the machine sees it: positions 1 to L hold the
// characters, every other position the character of code 0.
class Text {
 public:
  explicit Text(std::string_view text) : text_(text), length_(wrap16(static_cast<i32>(text.size()))) {}
  i16 length() const { return length_; }
  char at(i16 position) const {
    if (position < 1 || position > length_) return '\0';
    return text_[static_cast<std::size_t>(position - 1)];
  }
  // The argument value of the command at `position`: the next character's
  // code minus the code of "0".
  i16 argument(i16 position) const {
    // Going through unsigned char keeps high codes positive. "7" gives 55 - 48 = 7; past the end
    // the value is 0 - 48 = -48.
    return sub16(static_cast<i16>(static_cast<unsigned char>(at(add16(position, 1)))), '0');
  }

 private:
  std::string_view text_;
  i16 length_;
};

}  // namespace

i32 run_commands(std::string_view program) {
  Text text(program);
  const i16 last = text.length();
  i16 position = 1;
  i16 digit_register = 0;
  i32 hits = 0;
  i32 steps = 0;
  for (;;) {
    switch (text.at(position)) {
      case '+':
        digit_register = digit_register == 9 ? 0 : add16(digit_register, 1);
        position = add16(position, 1);
        break;
      case '-':
        digit_register = digit_register == 0 ? 9 : sub16(digit_register, 1);
        position = add16(position, 1);
        break;
      case 'A':
        ++hits;
        position = add16(position, 1);
        break;
      case 'F': {
        // In "AF0A" the F at 2 goes to 2 + 2 + 0 = 4. Only the upper side is checked; a negative
        // argument may lead below 1, where the run stays until the step limit.
        i16 target = add16(add16(position, 2), text.argument(position));
        if (target > last) return -1;
        position = target;
        break;
      }
      case 'B': {
        i16 target = sub16(position, text.argument(position));
        if (target < 1) return -1;
        position = target;
        break;
      }
      case 'I':
        if (text.argument(position) == digit_register) {
          position = add16(position, 2);
        } else {
          // Skips the I, its argument and the next command, plus that command's argument if it is
          // a jump. In "I1F1AA" with register 0, position 1 becomes 4, then 5.
          position = add16(position, 3);
          char skipped = text.at(sub16(position, 1));
          if (skipped == 'F' || skipped == 'B') position = add16(position, 1);
        }
        break;
      default:  // no command: the position stays
        break;
    }
    // This also ends runs stuck on a character that is no command.
    if (++steps == kStepLimit) return -1;
    // Tested only after a step, so a lone "x" gives 0, while a lone "A" moves past the end and
    // fails.
    if (position == last) return hits;
  }
}

int run(Io& io) {
  std::string text;
  i32 result = 0;
  return run_data_file_program(io, {
      .read = [&](TextInput& in) { text = in.read_line(kTextCapacity); },
      .compute = [&] { result = run_commands(text); },
      .write = [&](TextOutput& out) { out.write(decimal_text(result)); },
  });
}

}  // namespace etudes::cmdrun
