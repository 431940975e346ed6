#include "knapsack/wide.h"

#include <gtest/gtest.h>

#include <string>

namespace etudes::knapsack {
namespace {

const std::string kBig = "123456789012345678901234567890123456789012345678901234567890123456789012345678901";

TEST(KnapsackWide, DigitsRoundTripAndSigns) {
  for (const std::string& digits : {std::string("0"), std::string("7"), std::string("18446744073709551616"), kBig}) {
    const Wide w = Wide::from_digits(digits);
    EXPECT_EQ(w.digits(), digits);
    EXPECT_EQ((-w).digits(), digits);
    EXPECT_EQ(-w < Wide{}, digits != "0");
  }
  EXPECT_EQ(Wide(-5).digits(), "5");
  EXPECT_TRUE(Wide(-5).negative());
}

TEST(KnapsackWide, SumsCarryAcrossWords) {
  const Wide a = Wide::from_digits(kBig);
  const Wide b = Wide::from_digits("99999999999999999999999999999");
  EXPECT_EQ((a + b - b).digits(), kBig);
  EXPECT_EQ((Wide::from_digits("18446744073709551615") + Wide(1)).digits(), "18446744073709551616");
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

TEST(KnapsackWide, NarrowsToTheLow128Bits) {
  const __int128 v = -(static_cast<__int128>(1) << 100) + 12345;
  EXPECT_EQ(Wide::from_int128(v).low128(), v);
  EXPECT_TRUE(Wide::from_int128(v).fits_bits(128));
  EXPECT_FALSE(Wide::power_of_two(127).fits_bits(128));
  EXPECT_TRUE((-Wide::power_of_two(127)).fits_bits(128));
}

}  // namespace
}  // namespace etudes::knapsack
