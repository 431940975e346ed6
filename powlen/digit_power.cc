/*
 * Does schoolbook multiplication on stored decimal digits. The constructor stores the base as the
 * first power; multiply() then forms both partial products from the unchanged power before
 * overwriting it with their sum and measuring its new length.
 */
#include "powlen/digit_power.h"

namespace etudes::powlen {

DigitPower::DigitPower(i16 base)
    : tens_digit_(static_cast<i16>(base / 10)),
      units_digit_(static_cast<i16>(base % 10)),
      power_digits_(kUnits + 1),
      units_product_(kUnits + 1),
      tens_product_(kUnits + 1),
      digit_count_(base >= 10 ? 2 : 1) {
  power_digits_[kUnits - 1] = static_cast<std::uint8_t>(tens_digit_);
  power_digits_[kUnits] = static_cast<std::uint8_t>(units_digit_);
}

void DigitPower::multiply() {
  const i32 top = kUnits + 1 - digit_count_;  // position of the highest digit

  int carry = 0;
  for (i32 i = kUnits; i >= top; --i) {
    int t = power_digits_[i] * units_digit_ + carry;
    units_product_[i] = static_cast<std::uint8_t>(t % 10);
    carry = t / 10;
  }
  units_product_[top - 1] = static_cast<std::uint8_t>(carry);

  carry = 0;
  tens_product_[kUnits] = 0;
  for (i32 i = kUnits; i >= top; --i) {
    int t = power_digits_[i] * tens_digit_ + carry;
    tens_product_[i - 1] = static_cast<std::uint8_t>(t % 10);
    carry = t / 10;
  }
  i32 sum_top = top - 1;
  if (carry != 0) {
    // The sum then also reads units_product_[top - 2], which still holds its initial 0 because the
    // digit count never falls.
    tens_product_[top - 2] = static_cast<std::uint8_t>(carry);
    sum_top = top - 2;
  }

  carry = 0;
  for (i32 k = kUnits; k >= sum_top; --k) {
    int t = tens_product_[k] + units_product_[k] + carry;
    power_digits_[k] = static_cast<std::uint8_t>(t % 10);
    carry = t / 10;
  }
  // For 32 * 32, 064 + 960 leaves a carry of 1, which becomes the leading digit of 1024.
  if (carry != 0) power_digits_[sum_top - 1] = static_cast<std::uint8_t>(carry);

  // Every position above the sum's carry holds 0.
  i32 highest = sum_top - 1;
  while (highest < kUnits && power_digits_[highest] == 0) ++highest;
  // The scan stops at kUnits, so a power of 0 counts one digit.
  digit_count_ = kUnits + 1 - highest;
}

}  // namespace etudes::powlen
