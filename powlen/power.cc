#include "powlen/power.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace etudes::powlen {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// 5 to the 27, the largest power of five below 2 to the 63.
constexpr u64 kFiveTo27 = 7450580596923828125ull;
constexpr int kFiveTo27Exponent = 27;

// limbs[0..size) *= factor; returns the new size (the carry may add a limb).
std::size_t multiply_limbs(u64* limbs, std::size_t size, u64 factor) {
  u64 carry = 0;
  for (std::size_t i = 0; i < size; ++i) {
    u128 t = static_cast<u128>(limbs[i]) * factor + carry;
    limbs[i] = static_cast<u64>(t);
    carry = static_cast<u64>(t >> 64);
  }
  if (carry != 0) limbs[size++] = carry;
  return size;
}

// Compares two numbers of a and b limbs without leading zero limbs.
int compare_limbs(const u64* a, std::size_t a_size, const u64* b, std::size_t b_size) {
  if (a_size != b_size) return a_size < b_size ? -1 : 1;
  for (std::size_t i = a_size; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

Power::Power(i16 base) : base_(static_cast<u64>(base)) {
  limbs_[0] = base_;
  size_ = base_ != 0 ? 1 : 0;
}

void Power::multiply() { size_ = multiply_limbs(limbs_.data(), size_, base_); }

std::size_t Power::power_of_five(i32 k) {
  scratch_[0] = 1;
  std::size_t size = 1;
  for (; k >= kFiveTo27Exponent; k -= kFiveTo27Exponent) {
    size = multiply_limbs(scratch_.data(), size, kFiveTo27);
  }
  u64 rest = 1;
  while (k-- > 0) rest *= 5;
  return multiply_limbs(scratch_.data(), size, rest);
}

bool Power::shifted_at_least(i32 k, std::size_t five_size) {
  const std::size_t limb_shift = static_cast<std::size_t>(k) / 64;
  const unsigned bit_shift = static_cast<unsigned>(k) % 64;
  if (limb_shift >= size_) return false;
  std::size_t size = size_ - limb_shift;
  for (std::size_t i = 0; i < size; ++i) {
    u64 low = limbs_[i + limb_shift] >> bit_shift;
    u64 high = bit_shift != 0 && i + 1 < size ? limbs_[i + limb_shift + 1] << (64 - bit_shift) : 0;
    shifted_[i] = low | high;
  }
  while (size > 0 && shifted_[size - 1] == 0) --size;
  return compare_limbs(shifted_.data(), size, scratch_.data(), five_size) >= 0;
}

i32 Power::digit_count() {
  if (size_ == 0) return 1;
  // The power has `bits` bits, so it is at least 2 to the (bits - 1) and thus
  // at least 10 to the `low` (one less than the estimate, for safety); the
  // count is the first d from there with power < 10 to the d, tested as
  // (power >> d) < 5 to the d.
  const auto bits = static_cast<i32>(64 * (size_ - 1) + std::bit_width(limbs_[size_ - 1]));
  const i32 low = static_cast<i32>(std::floor((bits - 1) * std::log10(2.0))) - 1;
  i32 digits = std::max(low, 0) + 1;
  std::size_t five_size = power_of_five(digits);
  while (shifted_at_least(digits, five_size)) {
    ++digits;
    five_size = multiply_limbs(scratch_.data(), five_size, 5);
  }
  return digits;
}

}  // namespace etudes::powlen
