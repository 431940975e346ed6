/*
 * Does signed arithmetic in two's complement on a fixed row of 64-bit limbs, lowest first. Sums
 * and differences pass a carry or borrow upward and drop what leaves the top limb. Decimal text
 * comes in through multiply_add and goes out through repeated divide; both treat the limbs as an
 * unsigned magnitude, so digits() removes the sign first.
 */
#include "knapsack/wide.h"

#include <algorithm>

namespace etudes::knapsack {

using u128 = unsigned __int128;

Wide::Wide(std::int64_t v) {
  limb_.fill(v < 0 ? ~std::uint64_t{0} : 0);
  limb_[0] = static_cast<std::uint64_t>(v);
}

Wide Wide::from_int128(__int128 v) {
  Wide w(v < 0 ? -1 : 0);
  w.limb_[0] = static_cast<std::uint64_t>(v);
  w.limb_[1] = static_cast<std::uint64_t>(static_cast<u128>(v) >> 64);
  return w;
}

Wide Wide::from_digits(std::string_view digits) {
  Wide w;
  for (char c : digits) w.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
  return w;
}

Wide Wide::power_of_two(int exponent) {
  Wide w;
  w.limb_[static_cast<std::size_t>(exponent / 64)] = std::uint64_t{1} << (exponent % 64);
  return w;
}

Wide& Wide::operator+=(const Wide& b) {
  unsigned carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const u128 s = u128{limb_[i]} + b.limb_[i] + carry;
    limb_[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<unsigned>(s >> 64);
  }
  return *this;
}

Wide& Wide::operator-=(const Wide& b) {
  unsigned borrow = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const u128 d = u128{limb_[i]} - b.limb_[i] - borrow;
    limb_[i] = static_cast<std::uint64_t>(d);
    // A limb too small makes d wrap modulo 2^128, so its high half is all ones: 0 - 1 leaves 2^64
    // - 1 here and borrows 1.
    borrow = static_cast<unsigned>(d >> 64) & 1u;
  }
  return *this;
}

std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
  if (a.negative() != b.negative()) return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
  for (int i = Wide::kLimbs; i-- > 0;) {
    // Unsigned order also holds between two negatives: the lowest limb of -1 is 2^64 - 1, that of
    // -2 is 2^64 - 2.
    if (a.limb_[i] != b.limb_[i]) return a.limb_[i] <=> b.limb_[i];
  }
  return std::strong_ordering::equal;
}

void Wide::multiply_add(std::uint32_t m, std::uint32_t add) {
  std::uint64_t carry = add;
  for (auto& limb : limb_) {
    const u128 p = u128{limb} * m + carry;
    limb = static_cast<std::uint64_t>(p);
    carry = static_cast<std::uint64_t>(p >> 64);
  }
}

std::uint32_t Wide::divide(std::uint32_t d) {
  std::uint64_t rest = 0;
  for (int i = kLimbs; i-- > 0;) {
    // As rest is below d, n / d fits one limb.
    const u128 n = u128{rest} << 64 | limb_[i];
    limb_[i] = static_cast<std::uint64_t>(n / d);
    rest = static_cast<std::uint64_t>(n % d);
  }
  return static_cast<std::uint32_t>(rest);
}

std::string Wide::digits() const {
  Wide m = negative() ? -*this : *this;
  std::string text;
  // The body runs once even for zero, giving "0".
  do {
    text.push_back(static_cast<char>('0' + m.divide(10)));
  } while (m != Wide{});
  std::reverse(text.begin(), text.end());
  return text;
}

bool Wide::fits_bits(int bits) const {
  const Wide limit = power_of_two(bits - 1);
  return *this < limit && -limit <= *this;
}

__int128 Wide::low128() const { return static_cast<__int128>(u128{limb_[1]} << 64 | limb_[0]); }

}  // namespace etudes::knapsack
