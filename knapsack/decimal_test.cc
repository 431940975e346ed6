/*
 * Checks decimal numbers held as a sign, a digit string and a power of ten, and the fixed-point
 * text made from them. Tokens and doubles are first turned into such decimals, then scaled to
 * whole units of a chosen decimal place, and the text is rounded from those units. The last test
 * compares that text with the one made directly from a double.
 */
#include "knapsack/decimal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/number_text.h"
#include "common/text_input.h"

namespace etudes::knapsack {
namespace {

TEST(KnapsackDecimal, TokensSpellExactValues) {
  struct Case {
    const char* token;
    Decimal value;
  };
  // Equality needs one normal form: trailing zeros move into the exponent, so 1200 is 12 with
  // exponent 2, and every zero equals the default Decimal, without a sign.
  const Case cases[] = {
      {"0.1", {false, "1", -1}},
      {"12.35", {false, "1235", -2}},
      {"-1.25E1", {true, "125", -1}},
      {".5", {false, "5", -1}},
      {"+7.", {false, "7", 0}},
      {"1200", {false, "12", 2}},
      {"0.000", {}},
      {"-0", {}},
      {"0012.5000e-3", {false, "125", -4}},
      {"1e-63", {false, "1", -63}},
      {"1.7e38", {false, "17", 37}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decimal(c.token), c.value) << c.token;
}

TEST(KnapsackDecimal, DoublesHaveTheirExactValue) {
  EXPECT_EQ(exact_decimal(0.5), (Decimal{false, "5", -1}));
  EXPECT_EQ(exact_decimal(-0.0), Decimal{});
  EXPECT_EQ(exact_decimal(0.1), parse_decimal("0.1000000000000000055511151231257827021181583404541015625"));
  EXPECT_EQ(exact_decimal(std::ldexp(1.0, -16)), parse_decimal("0.0000152587890625"));
}

TEST(KnapsackDecimal, ScaledToWholeUnits) {
  EXPECT_EQ(scaled(parse_decimal("12.35"), 4).digits(), "123500");
  EXPECT_TRUE(scaled(parse_decimal("-0.5"), 1).negative());
  // 17 times 10^37, counted in hundredths, gains two more zeros: 39 in all.
  EXPECT_EQ(scaled(parse_decimal("1.7e38"), 2).digits(), "17" + std::string(39, '0'));
}

// Scaling by the number's own places loses no digit before the rounding: 2.675 becomes 2675 units
// of 3 places, then 2.68 in width 8.
std::string text_of(const char* number) {
  const Decimal d = parse_decimal(number);
  return fixed_text_of(scaled(d, d.places()), d.places(), 8, 2);
}

TEST(KnapsackDecimal, FixedTextRoundsTheExactValue) {
  struct Case {
    const char* number;
    const char* text;
  };
  const Case cases[] = {
      {"0", "    0.00"},
      {"47", "   47.00"},
      {"2.675", "    2.68"},  // the nearest double lies below, the exact value does not
      {"0.125", "    0.13"},
      {"0.005", "    0.01"},
      {"0.0049999999999999", "    0.00"},
      {"99.995", "  100.00"},
      {"9999.995", "10000.00"},
      {"12345.5", "12345.50"},
      {"111110.75", "111110.75"},
      // At most 11 significant digits, rounded at the last one written.
      {"1234567890.25", "1234567890.30"},
      {"123456789012.345", "123456789010.00"},
      {"99999999999.5", "100000000000.00"},
      {"1.7e38", "170000000000000000000000000000000000000.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_of(c.number), c.text) << c.number;
}

TEST(KnapsackDecimal, FixedTextAgreesWithTheRealTextOnCents) {
  // Numbers of cents up to 10^9: the double's text rounds the same way.
  std::mt19937_64 rng(9);
  for (int round = 0; round < 20000; ++round) {
    const long long units = static_cast<long long>(rng() % 100000000000ULL);
    const int places = static_cast<int>(rng() % 4);
    std::string token = std::to_string(units);
    if (places > 0) {
      // Pads so that a digit stays before the point: 5 with 3 places becomes 0005, then 0.005.
      token.insert(0, static_cast<std::size_t>(std::max(0, places + 1 - static_cast<int>(token.size()))), '0');
      token.insert(token.size() - static_cast<std::size_t>(places), ".");
    }
    double v = 0;
    ASSERT_TRUE(parse_real_token(token, &v));
    // Below 10^9, two places need at most 11 significant digits, so the digit limit seen above
    // never alters the cents.
    if (v >= 1e9) continue;
    ASSERT_EQ(text_of(token.c_str()), fixed_text(v, 8, 2)) << token;
  }
}

}  // namespace
}  // namespace etudes::knapsack
