// Signed whole numbers of a fixed number of 64-bit words, wide enough for any
// sum of knapsack numbers counted in the unit of their finest decimal place.
// A real token has at most 64 characters, so its finest place is 10^-123 or
// coarser; the exact value of a Real in its range has its finest place at
// 10^-180 or coarser; either is at most 1.7e38. So 101 such numbers at that
// unit, and the top of the Real range in it, stay below 10^221 < 2^735,
// within Wide (12 words). Narrower widths serve numbers whose bounds are
// known to fit.
//
// Contract: addition and subtraction are exact as long as the true result lies
// within ±2^(64 * Words - 1) (callers keep far below); comparison is numeric.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace etudes::knapsack {

template <int Words>
class BasicWide {
  using u128 = unsigned __int128;

 public:
  static constexpr int kWords = Words;

  constexpr BasicWide() = default;
  BasicWide(std::int64_t v) {  // NOLINT: a small number widens implicitly
    word_.fill(v < 0 ? ~std::uint64_t{0} : 0);
    word_[0] = static_cast<std::uint64_t>(v);
  }

  static BasicWide from_int128(__int128 v) {
    BasicWide w(v < 0 ? -1 : 0);
    w.word_[0] = static_cast<std::uint64_t>(v);
    w.word_[1] = static_cast<std::uint64_t>(static_cast<u128>(v) >> 64);
    return w;
  }

  // The number spelt by decimal digits (no sign); empty is 0.
  static BasicWide from_digits(std::string_view digits) {
    BasicWide w;
    for (char c : digits) w.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
    return w;
  }

  // 2^exponent (exponent 0 to 64 * Words - 2).
  static BasicWide power_of_two(int exponent) {
    BasicWide w;
    w.word_[static_cast<std::size_t>(exponent / 64)] = std::uint64_t{1} << (exponent % 64);
    return w;
  }

  // The same number in another width (which it must fit).
  template <int Other>
  BasicWide<Other> resized() const {
    BasicWide<Other> out(negative() ? -1 : 0);
    for (int i = 0; i < std::min(Words, Other); ++i) out.word_[static_cast<std::size_t>(i)] = word_[static_cast<std::size_t>(i)];
    return out;
  }

  BasicWide& operator+=(const BasicWide& b) {
    bool carry = false;
    for (std::size_t i = 0; i < Words; ++i) {
      std::uint64_t sum;
      const bool out = __builtin_add_overflow(word_[i], b.word_[i], &sum);
      const bool out_of_carry = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
      word_[i] = sum;
      carry = out || out_of_carry;
    }
    return *this;
  }
  BasicWide& operator-=(const BasicWide& b) {
    bool borrow = false;
    for (std::size_t i = 0; i < Words; ++i) {
      std::uint64_t difference;
      const bool out = __builtin_sub_overflow(word_[i], b.word_[i], &difference);
      const bool out_of_borrow = __builtin_sub_overflow(difference, std::uint64_t{borrow}, &difference);
      word_[i] = difference;
      borrow = out || out_of_borrow;
    }
    return *this;
  }
  friend BasicWide operator+(BasicWide a, const BasicWide& b) { return a += b; }
  friend BasicWide operator-(BasicWide a, const BasicWide& b) { return a -= b; }
  BasicWide operator-() const { return BasicWide{} - *this; }
  friend bool operator==(const BasicWide& a, const BasicWide& b) {
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < Words; ++i) differ |= a.word_[i] ^ b.word_[i];
    return differ == 0;
  }
  friend std::strong_ordering operator<=>(const BasicWide& a, const BasicWide& b) {
    if (a.negative() != b.negative()) return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    for (std::size_t i = Words; i-- > 0;) {
      if (a.word_[i] != b.word_[i]) return a.word_[i] <=> b.word_[i];
    }
    return std::strong_ordering::equal;
  }

  // a < b without a branch (the hot comparison of a table of wide values).
  friend bool operator<(const BasicWide& a, const BasicWide& b) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    bool borrow = false;
    for (std::size_t i = 0; i < Words; ++i) {
      const std::uint64_t flip = i == Words - 1 ? kSign : 0;
      std::uint64_t d;
      const bool out = __builtin_sub_overflow(a.word_[i] ^ flip, b.word_[i] ^ flip, &d);
      const bool out_of_borrow = __builtin_sub_overflow(d, std::uint64_t{borrow}, &d);
      borrow = out || out_of_borrow;
    }
    return borrow;
  }

  bool negative() const { return word_[Words - 1] >> 63 != 0; }

  // Raises *this to a + b where that is larger, working word by word in
  // registers (the hot step of a table of wide values).
  void raise_to_sum(const BasicWide& a, const BasicWide& b) {
    std::uint64_t sum[Words];
    bool carry = false;
    for (std::size_t i = 0; i < Words; ++i) {
      const bool out = __builtin_add_overflow(a.word_[i], b.word_[i], &sum[i]);
      const bool out_of_carry = __builtin_add_overflow(sum[i], std::uint64_t{carry}, &sum[i]);
      carry = out || out_of_carry;
    }
    // *this < sum: the signed difference *this - sum is negative.
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    bool borrow = false;
    for (std::size_t i = 0; i < Words; ++i) {
      const std::uint64_t flip = i == Words - 1 ? kSign : 0;
      std::uint64_t d;
      const bool out = __builtin_sub_overflow(word_[i] ^ flip, sum[i] ^ flip, &d);
      const bool out_of_borrow = __builtin_sub_overflow(d, std::uint64_t{borrow}, &d);
      borrow = out || out_of_borrow;
    }
    // Chosen by a mask, not a branch: which way it goes is hard to foresee.
    const std::uint64_t take = std::uint64_t{0} - std::uint64_t{borrow};
    for (std::size_t i = 0; i < Words; ++i) word_[i] = (sum[i] & take) | (word_[i] & ~take);
  }

  // The number divided by 2^bits, rounded down (bits 0 to 64 * Words - 1).
  BasicWide shifted_down(int bits) const {
    const std::uint64_t fill = negative() ? ~std::uint64_t{0} : 0;
    const auto skip = static_cast<std::size_t>(bits / 64);
    const int rest = bits % 64;
    auto word = [&](std::size_t i) { return i < Words ? word_[i] : fill; };
    BasicWide out;
    for (std::size_t i = 0; i < Words; ++i) {
      const std::uint64_t low = word(i + skip), high = word(i + skip + 1);
      out.word_[i] = rest == 0 ? low : low >> rest | high << (64 - rest);
    }
    return out;
  }

  // The number of bits of the magnitude (0 for 0).
  int magnitude_bits() const {
    const BasicWide m = negative() ? -*this : *this;
    for (std::size_t i = Words; i-- > 0;) {
      if (m.word_[i] != 0) return static_cast<int>(i) * 64 + 64 - __builtin_clzll(m.word_[i]);
    }
    return 0;
  }

  // The decimal digits of the magnitude, without leading zeros ("0" for 0).
  std::string digits() const {
    BasicWide m = negative() ? -*this : *this;
    std::string text;
    do {
      text.push_back(static_cast<char>('0' + m.divide(10)));
    } while (m != BasicWide{});
    std::reverse(text.begin(), text.end());
    return text;
  }

  // Whether the number lies within ±2^(bits-1), so it fits a signed type of
  // that many bits.
  bool fits_bits(int bits) const {
    const BasicWide limit = power_of_two(bits - 1);
    return *this < limit && -limit <= *this;
  }

  // A double near the number: its top 128 bits rounded to the nearest
  // double, so within (2^-53 + 2^-63) of it relatively.
  double to_double() const {
    const BasicWide m = negative() ? -*this : *this;
    std::size_t top = Words;
    while (top > 1 && m.word_[top - 1] == 0) --top;
    const int bits = top >= 2 ? 64 - __builtin_clzll(m.word_[top - 1] | 1) : 0;
    // The 128 bits from bit 64 (top - 2) + bits down.
    u128 high = top >= 2 ? u128{m.word_[top - 1]} << 64 | m.word_[top - 2] : u128{m.word_[0]};
    int exponent = top >= 2 ? 64 * static_cast<int>(top - 2) : 0;
    if (top >= 3 && bits < 64) {
      high = high << (64 - bits) | m.word_[top - 3] >> bits;
      exponent -= 64 - bits;
    }
    const double magnitude = __builtin_ldexp(static_cast<double>(high), exponent);
    return negative() ? -magnitude : magnitude;
  }

  // The low 128 bits as a signed number (meaningful when fits_bits(128)).
  __int128 low128() const { return static_cast<__int128>(u128{word_[1]} << 64 | word_[0]); }

 private:
  template <int>
  friend class BasicWide;

  // *this * m + add for a magnitude (used by from_digits).
  void multiply_add(std::uint32_t m, std::uint32_t add) {
    std::uint64_t carry = add;
    for (auto& word : word_) {
      const u128 p = u128{word} * m + carry;
      word = static_cast<std::uint64_t>(p);
      carry = static_cast<std::uint64_t>(p >> 64);
    }
  }

  // Divides the (nonnegative) number by d in place and returns the remainder.
  std::uint32_t divide(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (std::size_t i = Words; i-- > 0;) {
      const u128 n = u128{rest} << 64 | word_[i];
      word_[i] = static_cast<std::uint64_t>(n / d);
      rest = static_cast<std::uint64_t>(n % d);
    }
    return static_cast<std::uint32_t>(rest);
  }

  std::array<std::uint64_t, Words> word_{};  // two's complement, low word first
};

// The width for every knapsack number.
using Wide = BasicWide<12>;

}  // namespace etudes::knapsack
