#include "powlen/power.h"

#include <gtest/gtest.h>

#include "powlen/digit_power.h"

namespace etudes::powlen {
namespace {

// Walks both methods up to `exponent`, comparing the counts after every
// multiplication.
void expect_same_counts(i16 base, i32 exponent) {
  Power fast(base);
  DigitPower reference(base);
  ASSERT_EQ(fast.digit_count(), reference.digit_count()) << "N=" << base;
  for (i32 e = 2; e <= exponent; ++e) {
    fast.multiply();
    reference.multiply();
    ASSERT_EQ(fast.digit_count(), reference.digit_count()) << "N=" << base << " P=" << e;
  }
}

TEST(Power, AgreesWithTheDigitMethodForEveryBase) {
  for (i16 base = 0; base <= kMaxBase; ++base) expect_same_counts(base, 150);
}

TEST(Power, AgreesWithTheDigitMethodOnLongRuns) {
  // Powers of ten are the exact boundaries of the count; 2 and 99 the
  // slowest and the fastest growing bases; 32 and 64 are powers of two.
  for (i16 base : {10, 2, 99, 32, 64, 97}) expect_same_counts(base, 1500);
}

TEST(Power, AgreesWithTheDigitMethodBeyondTheOldStore) {
  // The old store held 10001 digits; 99 to the 6000 has 11974.
  Power fast(99);
  DigitPower reference(99);
  for (i32 e = 2; e <= 6000; ++e) {
    fast.multiply();
    reference.multiply();
  }
  EXPECT_EQ(reference.digit_count(), 11974);
  EXPECT_EQ(fast.digit_count(), reference.digit_count());
}

TEST(Power, CountsAtTheLargestExponent) {
  // Digit counts of N to the 32767, worked out independently.
  const std::pair<i16, i32> cases[] = {
      {0, 1},         {1, 1},         {2, 9864},      {3, 15634},     {7, 27692},
      {9, 31268},     {10, 32768},    {11, 34124},    {12, 35362},    {19, 41901},
      {50, 55671},    {98, 65247},    {99, 65391},
  };
  for (auto [base, digits] : cases) {
    Power power(base);
    for (i32 e = 2; e <= 32767; ++e) power.multiply();
    EXPECT_EQ(power.digit_count(), digits) << "N=" << base;
  }
}

}  // namespace
}  // namespace etudes::powlen
