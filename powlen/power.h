// N to the P as an exact integer, built by repeated multiplication by N, and
// its number of decimal digits. The power is kept in binary 64-bit limbs, so
// one multiplication by N is one pass of machine multiplications over about a
// nineteenth of the decimal digits; the digit count is exact, found by
// comparing the power with powers of ten.
//
// Capacity: every base from 0 to 99 with every exponent up to 32767, that is
// powers of up to kMaxDigits decimal digits (99 to the 32767 has 65391).
// Storage is fixed in size and allocated with the object; nothing is allocated
// per multiplication.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/int16.h"

namespace etudes::powlen {

// The largest base that the program takes: N has at most two decimal digits.
constexpr i16 kMaxBase = 99;
// The largest power kept, in decimal digits (99 to the 32767 has 65391).
constexpr i32 kMaxDigits = 65400;

class Power {
 public:
  // Limbs for kMaxDigits decimal digits (log2 10 < 3.3220), with one spare.
  static constexpr std::size_t kLimbs = static_cast<std::size_t>(kMaxDigits * 3.3220 / 64) + 2;

  // The power N to the 1; `base` is 0 to kMaxBase.
  explicit Power(i16 base);
  // Multiplies the power by N.
  void multiply();
  // The number of decimal digits of the power; 0 counts one digit.
  i32 digit_count();

 private:
  using Limbs = std::array<std::uint64_t, kLimbs>;

  // Sets `scratch_` to 5 to the `k`; returns its length in limbs.
  std::size_t power_of_five(i32 k);
  // Whether (power >> k) >= the power of five in `scratch_` (of `five_size`
  // limbs): with 5 to the k there, whether the power is at least 10 to the k.
  bool shifted_at_least(i32 k, std::size_t five_size);

  std::uint64_t base_;
  Limbs limbs_{};             // the power, least significant limb first
  std::size_t size_ = 0;      // limbs in use; 0 for the value 0
  Limbs scratch_{};           // a power of five while counting digits
  Limbs shifted_{};           // the power shifted right while counting digits
};

}  // namespace etudes::powlen
