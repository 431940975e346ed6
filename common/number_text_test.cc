/*
 * Checks number texts, the rounding and range check of Real values, and the run-time error message
 * by exact comparison. Calls that must fail are expected to throw RuntimeErrorStop, whose code is
 * compared; one that returns instead is recorded as a failure.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/real.h"
#include "common/stop.h"

namespace etudes {
namespace {

TEST(DecimalText, FieldWidth) {
  EXPECT_EQ(decimal_text(0), "0");
  EXPECT_EQ(decimal_text(-42), "-42");
  EXPECT_EQ(decimal_text(7, 3), "  7");
  // The sign counts towards the width: "-7" is two characters, so one blank is added.
  EXPECT_EQ(decimal_text(-7, 3), " -7");
  EXPECT_EQ(decimal_text(12345, 3), "12345");
  EXPECT_EQ(decimal_text(1, 1), "1");
}

struct FixedCase {
  double value;
  int width, decimals;
  const char* text;
};

TEST(FixedText, RoundsPadsAndKeepsTheSign) {
  // 9.9996 at three decimals keeps 9999; the next digit, 6, carries through every 9 and adds an
  // integer place: 10.000.
  const FixedCase cases[] = {
      {47, 8, 2, "   47.00"},
      {0, 8, 2, "    0.00"},
      {0, 8, 3, "   0.000"},
      {6.283185, 8, 3, "   6.283"},
      {1.41421356, 8, 3, "   1.414"},
      {-1.41421356, 8, 3, "  -1.414"},
      {-0.0001, 8, 3, "  -0.000"},
      {-0.0, 8, 3, "  -0.000"},
      {0.0005, 8, 3, "   0.001"},  // a 5 after the last decimal rounds up
      {0.0004999, 8, 3, "   0.000"},
      {-2.5, 0, 0, "-3"},
      {9.9996, 8, 3, "  10.000"},
      {12345.675, 8, 2, "12345.68"},
      {10000, 8, 2, "10000.00"},
      {123456.5, 8, 2, "123456.50"},
      {1.357, 8, 3, "   1.357"},
      // Only 11 significant digits; the places after them read 0.
      {123456789012.345, 8, 2, "123456789010.00"},
      {1234567890.12345, 8, 3, "1234567890.100"},
      {1e20, 8, 2, "100000000000000000000.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_text(c.value, c.width, c.decimals), c.text) << c.value;
  }
}

TEST(RoundReal, HalvesAwayFromZeroAndError207OutOfRange) {
  EXPECT_EQ(round_real(2.5), 3);
  EXPECT_EQ(round_real(-2.5), -3);
  EXPECT_EQ(round_real(2.4999), 2);
  EXPECT_EQ(round_real(-0.4), 0);
  // Rounding precedes the range check: 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.5 becomes 2147483648 and stops.
  EXPECT_EQ(round_real(2147483647.4), 2147483647);
  for (double v : {2147483647.5, -2147483648.6, 1e30, double{NAN}}) {
    try {
      round_real(v);
      ADD_FAILURE() << v;
    } catch (const RuntimeErrorStop& stop) {
      EXPECT_EQ(stop.code, 207);
    }
  }
}

TEST(CheckedReal, OverflowIsError205) {
  EXPECT_EQ(checked_real(1e38), 1e38);
  EXPECT_EQ(checked_real(-kRealMax), -kRealMax);
  // nextafter gives the first double above kRealMax, so the limit itself is accepted and its
  // neighbour is not.
  for (double v : {2e38, -2e38, std::nextafter(kRealMax, 1e39), double{INFINITY}, double{NAN}}) {
    try {
      checked_real(v);
      ADD_FAILURE() << v;
    } catch (const RuntimeErrorStop& stop) {
      EXPECT_EQ(stop.code, 205);
    }
  }
}

TEST(RuntimeErrorText, ThreeDigitsAndThePlace) {
  // The place prints as two 16-bit halves in hexadecimal, so 0x0001ABCD reads 0001:ABCD.
  EXPECT_EQ(runtime_error_text({2, 0x0001ABCD}), "Runtime error 002 at 0001:ABCD.\r\n");
  EXPECT_EQ(runtime_error_text({106, 0x12345678}), "Runtime error 106 at 1234:5678.\r\n");
}

}  // namespace
}  // namespace etudes
