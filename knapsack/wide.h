// A signed whole number of 576 bits, wide enough for any sum of knapsack
// numbers counted in the unit of their finest decimal place: a real token has
// at most 64 characters, so its finest place is 10^-123 or coarser, its size at
// most 1.7e38, and 101 such numbers at that unit stay below 10^165 < 2^549.
//
// Contract: addition and subtraction are exact as long as the true result lies
// within ±2^575 (callers keep far below); comparison is numeric.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace etudes::knapsack {

class Wide {
 public:
  static constexpr int kLimbs = 9;

  constexpr Wide() = default;
  Wide(std::int64_t v);  // NOLINT: a small number widens implicitly

  // The number spelt by decimal digits (no sign); empty is 0.
  static Wide from_digits(std::string_view digits);
  static Wide from_int128(__int128 v);
  // 2^exponent (exponent 0 to 574).
  static Wide power_of_two(int exponent);

  Wide& operator+=(const Wide& b);
  Wide& operator-=(const Wide& b);
  friend Wide operator+(Wide a, const Wide& b) { return a += b; }
  friend Wide operator-(Wide a, const Wide& b) { return a -= b; }
  Wide operator-() const { return Wide{} - *this; }
  friend bool operator==(const Wide& a, const Wide& b) = default;
  friend std::strong_ordering operator<=>(const Wide& a, const Wide& b);

  bool negative() const { return limb_[kLimbs - 1] >> 63 != 0; }
  // The decimal digits of the magnitude, without leading zeros ("0" for 0).
  std::string digits() const;
  // Whether the number lies within ±2^(bits-1), so it fits a signed type of
  // that many bits.
  bool fits_bits(int bits) const;
  // The low 128 bits as a signed number (meaningful when fits_bits(128)).
  __int128 low128() const;

 private:
  // *this * m + add for a magnitude (used by from_digits).
  void multiply_add(std::uint32_t m, std::uint32_t add);
  // Divides the (nonnegative) number by d in place and returns the remainder.
  std::uint32_t divide(std::uint32_t d);

  std::array<std::uint64_t, kLimbs> limb_{};  // two's complement, low limb first
};

}  // namespace etudes::knapsack
