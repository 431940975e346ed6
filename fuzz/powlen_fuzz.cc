// powlen over any input.txt: a base from 0 to 99 gives the number of digits
// of N to the P (checked here by logarithms, and for short powers against the
// digit-by-digit method step by step), another base is refused with code 3,
// a bad token stops with 106; output.txt is written whole or not at all.
#include <cmath>

#include "common/text_input.h"
#include "fuzz/harness.h"
#include "powlen/digit_power.h"
#include "powlen/power.h"
#include "powlen/powlen.h"
#include "testkit/memory_io.h"

namespace {

using etudes::i16;
using etudes::i32;

// The digit count of base to the exponent, or 0 when the logarithm lies too
// close to a whole number to tell.
i32 expected_digits(i16 base, i16 exponent) {
  if (exponent < 2) return base < 10 ? 1 : 2;
  if (base <= 1) return 1;
  if (base == 10) return exponent + 1;
  long double digits = exponent * std::log10(static_cast<long double>(base));
  long double whole = std::floor(digits);
  if (digits - whole < 1e-9L || whole + 1 - digits < 1e-9L) return 0;
  return static_cast<i32>(whole) + 1;
}

// The binary power agrees with the digit-by-digit method after every
// multiplication.
void compare_methods(i16 base, i16 exponent) {
  etudes::powlen::Power power(base);
  etudes::powlen::DigitPower digits(base);
  for (i16 e = 2; e <= exponent; ++e) {
    power.multiply();
    digits.multiply();
    if (power.digit_count() != digits.digit_count()) etudes::fuzz::fail("the two methods disagree");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string text(bytes(data, size));
  Outcome o = run_twice(etudes::powlen::run, {}, {{"input.txt", text}});
  expect_exit_code(o, {0, etudes::powlen::kExitBadBase}, {106});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  if (o.exit_code == 106) return 0;

  etudes::TextInput in(std::make_unique<etudes::MemorySource>(text));
  const i16 base = in.read_int16();
  const i16 exponent = in.read_int16();
  if (base < 0 || base > 99) {
    if (o.exit_code != etudes::powlen::kExitBadBase) fail("a base beyond two digits was taken", o);
    return 0;
  }
  if (o.exit_code != 0) fail("a good base refused", o);
  const i32 expected = expected_digits(base, exponent);
  if (expected != 0 && o.files["output.txt"] != std::to_string(expected)) fail("a wrong digit count", o);
  if (exponent <= 400) compare_methods(base, exponent);
  return 0;
}
