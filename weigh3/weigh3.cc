/*
 * Reads one load from the console and splits it into base 3 digits, lowest first, writing a line
 * for each digit that needs a weight.
 */
#include "weigh3/weigh3.h"

#include "common/number_text.h"
#include "common/stop.h"

namespace etudes::weigh3 {

namespace {

void add_line(std::string& lines, i32 set_weight, std::string_view pan) {
  lines += kWeight;
  lines += decimal_text(set_weight);
  lines += pan;
  lines += "\r\n";
}

}  // namespace

std::string weight_lines(i16 load) {
  std::string lines;
  // Up to 59049 grams: wider than 16 bits.
  i32 set_weight = 1;
  do {
    i16 quotient = static_cast<i16>(load / 3);
    const i16 remainder = sub16(load, mul16(3, quotient));
    if (remainder == 1) {
      add_line(lines, set_weight, kRightPan);
    } else if (remainder == 2) {
      // A remainder of 2 counts as 3 - 1. Load 5: remainder 2 puts 1 left and carries to 2, which
      // puts 3 left and carries to 1, which puts 9 right.
      add_line(lines, set_weight, kLeftPan);
      quotient = add16(quotient, 1);  // the carry into the next digit
    }
    load = quotient;
    set_weight *= 3;
  } while (load > 0);
  return lines;
}

int run(Io& io) {
  io.console.write_line();
  io.console.write(kPrompt);
  TextInput& in = io.console.in();
  const i16 load = in.read_int16();
  in.skip_line();
  if (load < kMinLoad) end_program(kExitBadLoad);
  io.console.write(weight_lines(load));
  return 0;
}

}  // namespace etudes::weigh3
