#include "powlen/powlen.h"

#include "common/data_file.h"
#include "common/number_text.h"
#include "common/stop.h"
#include "powlen/power.h"

namespace etudes::powlen {

namespace {

void show_on_top_line(Console& console, i32 value) {
  console.goto_xy(1, 1);
  console.write(decimal_text(value));
}

// N to the P by P - 1 multiplications, the exponent reached shown after each;
// returns the digit count. The exponent is 16-bit, but the count of a power
// of up to 65400 digits needs more.
i32 power_length(Console& console, i16 base, i16 exponent) {
  Power power(base);
  for (i32 reached_exponent = 2; reached_exponent <= exponent; ++reached_exponent) {
    power.multiply();
    show_on_top_line(console, reached_exponent);
  }
  return power.digit_count();
}

}  // namespace

int run(Io& io) {
  io.console.clr_scr();
  i16 base = 0, exponent = 0;
  i32 digit_count = 0;
  return run_data_file_program(io, {
      .read =
          [&](TextInput& in) {
            base = in.read_int16();
            exponent = in.read_int16();
          },
      .compute =
          [&] {
            if (base < 0 || base > kMaxBase) {
              io.console.write_line(kBadBase);
              end_program(kExitBadBase);
            }
            digit_count = power_length(io.console, base, exponent);
            show_on_top_line(io.console, digit_count);
          },
      .write = [&](TextOutput& out) { out.write(decimal_text(digit_count)); },
  });
}

}  // namespace etudes::powlen
