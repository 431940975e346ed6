/*
 * Checks wide numbers on values placed at and around the edges of 64-bit words, where a lost
 * carry, borrow or sign would show. Results are compared as decimal digits, through the ordering
 * operators, or with built-in __int128 and double values. Since digits() gives only the magnitude,
 * signs are tested separately.
 */
#include "knapsack/wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace etudes::knapsack {
namespace {

const std::string kBig = "123456789012345678901234567890123456789012345678901234567890123456789012345678901";

TEST(KnapsackWide, DigitsRoundTripAndSigns) {
  for (const std::string& digits : {std::string("0"), std::string("7"), std::string("18446744073709551616"), kBig}) {
    const Wide w = Wide::from_digits(digits);
    EXPECT_EQ(w.digits(), digits);
    EXPECT_EQ((-w).digits(), digits);
    // Zero is its own negative, so it alone must not come out below zero.
    EXPECT_EQ(-w < Wide{}, digits != "0");
  }
  EXPECT_EQ(Wide(-5).digits(), "5");
  EXPECT_TRUE(Wide(-5).negative());
}

TEST(KnapsackWide, SumsCarryAcrossWords) {
  const Wide a = Wide::from_digits(kBig);
  const Wide b = Wide::from_digits("99999999999999999999999999999");
  EXPECT_EQ((a + b - b).digits(), kBig);
  // 2^64 - 1 plus 1 must carry out of the lowest word.
  EXPECT_EQ((Wide::from_digits("18446744073709551615") + Wide(1)).digits(), "18446744073709551616");
  // 3 - (2^64 + 3) is -2^64, which borrows through the upper words.
  EXPECT_EQ((Wide(3) - Wide::from_digits("18446744073709551619")).digits(), "18446744073709551616");
  EXPECT_TRUE((Wide(3) - Wide::from_digits("18446744073709551619")).negative());
}

TEST(KnapsackWide, OrderIsNumeric) {
  const Wide big = Wide::from_digits(kBig);
  EXPECT_LT(-big, Wide(-1));
  EXPECT_LT(Wide(-1), Wide(0));
  EXPECT_LT(Wide(0), Wide::from_digits("18446744073709551616"));
  EXPECT_LT(Wide::from_digits("18446744073709551616"), big);
  EXPECT_GT(big, big - Wide(1));
}

// The branch-free "less", the raise to a sum and the nearest double, against
// the ordering and decimal digits on numbers across word boundaries and signs.
TEST(KnapsackWide, ComparesRaisesAndConvertsAcrossWords) {
  std::vector<BasicWide<3>> numbers;
  for (const char* digits : {"0", "1", "18446744073709551615", "18446744073709551616", "340282366920938463463374607431768211457",
                             "12345678901234567890123456789012345678901234567"}) {
    const auto w = Wide::from_digits(digits).resized<3>();
    numbers.push_back(w);
    numbers.push_back(-w);
    // The neighbour one below turns 0 into -1 and 2^64 into 2^64 - 1, crossing a sign and a word
    // boundary.
    numbers.push_back(w + BasicWide<3>(-1));
  }
  for (const auto& a : numbers) {
    for (const auto& b : numbers) {
      EXPECT_EQ(a < b, (a <=> b) < 0) << a.digits() << " " << b.digits();
      BasicWide<3> raised = a;
      raised.raise_to_sum(b, BasicWide<3>(7));
      EXPECT_EQ(raised, std::max(a, b + BasicWide<3>(7)));
    }
    const double near = std::strtod(a.digits().c_str(), nullptr) * (a.negative() ? -1 : 1);
    // The tolerance is relative, so zero must convert exactly.
    EXPECT_NEAR(a.to_double(), near, std::abs(near) * 0x1p-52) << a.digits();
  }
  // 2^53 + 1 lies halfway between the doubles 2^53 and 2^53 + 2.
  EXPECT_EQ(Wide::from_digits("9007199254740993").to_double(), 9007199254740992.0);  // to the nearest even
}

TEST(KnapsackWide, NarrowsToTheLow128Bits) {
  const __int128 v = -(static_cast<__int128>(1) << 100) + 12345;
  EXPECT_EQ(Wide::from_int128(v).low128(), v);
  EXPECT_TRUE(Wide::from_int128(v).fits_bits(128));
  // The signed range is lopsided: 2^127 is one too many, while -2^127 is its lowest value.
  EXPECT_FALSE(Wide::power_of_two(127).fits_bits(128));
  EXPECT_TRUE((-Wide::power_of_two(127)).fits_bits(128));
}

}  // namespace
}  // namespace etudes::knapsack
