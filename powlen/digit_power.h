// The digit-by-digit method: N to the P kept as one decimal digit per array
// position, each multiplication by N done as the sum of a units product (by
// the units digit of N) and a tens product (by its tens digit, shifted one
// place). It is the reference that the faster Power must agree with, step by
// step; it is not used by the program.
//
// Layout of the three digit arrays: position kUnits holds the units digit,
// kUnits - 1 the tens digit, and so on upwards; a number of L digits occupies
// positions kUnits + 1 - L to kUnits, and every position above it holds 0.
#pragma once

#include <cstdint>
#include <vector>

#include "common/int16.h"
#include "powlen/power.h"

namespace etudes::powlen {

class DigitPower {
 public:
  // A multiplication writes up to two positions above the current top digit,
  // so the arrays hold every power of up to kMaxDigits digits with that room.
  static constexpr i32 kUnits = kMaxDigits + 2;

  // The power N to the 1; `base` is 0 to kMaxBase.
  explicit DigitPower(i16 base);
  // Multiplies the power by N: units product, tens product, their sum, and
  // the new digit count.
  void multiply();
  i32 digit_count() const { return digit_count_; }

 private:
  using Digits = std::vector<std::uint8_t>;  // positions 1 to kUnits (0 unused)

  i16 tens_digit_, units_digit_;
  Digits power_digits_, units_product_, tens_product_;
  i32 digit_count_;
};

}  // namespace etudes::powlen
