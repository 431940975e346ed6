/*
 * Tests long multiplication at three levels: the built program, the whole dialogue run in memory,
 * and the arithmetic functions called directly. The table tests pass typed text through run_typed
 * and compare the complete console output and the exit code, so a changed prompt or line end fails
 * them just as a wrong digit does. The random test skips the console and compares long_multiply
 * with reference_product, which works by a different method.
 */
#include "longmul/longmul.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/program.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::longmul {
namespace {

using testkit::cp866;

using Outcome = MemoryRun;

// A run in memory with `typed` at the console.
Outcome run_typed(const std::string& typed) {
  MemoryFiles files;
  return run_in_memory(run, files, typed);
}

// Typed text does not appear in the captured output, so the second prompt directly follows the
// first.
const std::string kPrompts = cp866("Строка 1:\r\nСтрока 2:\r\nРезультат:\r\n");

struct Case {
  std::string input;
  std::string product;
};

TEST(Longmul, EndToEnd) {
  // By rows: 12 * 4 = 48 at shift 0 and 12 * 3 = 36 at shift 1, so 48 + 360 = 408.
  auto r = testkit::run({.program = "longmul", .input = "12\r\n34\r\n"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kPrompts + "408");
}

TEST(Longmul, Products) {
  // Two 50-digit factors use the full 100 positions: (10^50 - 1)^2 = 10^100 - 2 * 10^50 + 1, which
  // is 49 nines, an 8, 49 zeros and a 1.
  const std::string nines(50, '9');
  const Case cases[] = {
      {"12\r\n34\r\n", "408"},
      {"99\r\n9\r\n", "891"},
      {"007\r\n3\r\n", "21"},
      {"0\r\n5\r\n", "0"},
      {"5\r\n\r\n", "0"},
      {"\r\n123\r\n", "0"},
      {"", "0"},                                   // input ends at once: two empty lines
      {"12\r\n34", "408"},                         // the last line needs no line end
      {"6\r\n7\x1a" "99\r\n", "42"},               // a Ctrl-Z ends the data
      {"25\r\n4\r\n", "100"},
      {"000\r\n000\r\n", "0"},
      {nines + "\r\n" + nines + "\r\n", std::string(49, '9') + "8" + std::string(49, '0') + "1"},
      {std::string(100, '7') + "\r\n\r\n", "0"},   // 100 + 0 digits still fit
      {"5" + std::string(98, '0') + "\r\n2\r\n", "1" + std::string(99, '0')},  // carry into position 1
  };
  for (const auto& c : cases) {
    Outcome r = run_typed(c.input);
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.out, kPrompts + c.product) << c.input;  // no line end after the product
  }
}

// An independent product: all digit products summed by place, carried once.
std::string reference_product(const std::string& a, const std::string& b) {
  // Index 0 holds the units. The extra element keeps the vector non-empty when both strings are
  // empty, so the loops below need no special case.
  std::vector<int> place(a.size() + b.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) place[(a.size() - 1 - i) + (b.size() - 1 - j)] += (a[i] - '0') * (b[j] - '0');
  // For 99 * 9 the places start as 81, 81; carrying leaves 1, then 81 + 8 = 89 leaves 9, then 8,
  // which reads 891. The last place is never split, because a product has no more digits than its
  // factors together.
  for (std::size_t k = 0; k + 1 < place.size(); ++k) {
    place[k + 1] += place[k] / 10;
    place[k] %= 10;
  }
  std::string text;
  for (auto it = place.rbegin(); it != place.rend(); ++it) text.push_back(static_cast<char>('0' + *it));
  // Finding no digit but 0 means the product is zero, which must read "0" as in product_text.
  std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

TEST(Longmul, RandomNumbersUpToTheFullWidthMatchAnIndependentProduct) {
  // The fixed seed repeats the same number pairs on every run, so a failure can be reproduced.
  std::mt19937 rng(4);
  for (int n = 0; n < 3000; ++n) {
    // Drawing the total first, from 0 to 100, and then splitting it keeps every pair within the
    // contract of long_multiply; either number may be empty.
    std::size_t total = rng() % 101;
    std::size_t la = total == 0 ? 0 : rng() % (total + 1);
    std::string a, b;
    // Mostly high digits, so the carries run long.
    auto digit = [&] { return static_cast<char>(rng() % 3 ? '9' - rng() % 3 : '0' + rng() % 10); };
    for (std::size_t i = 0; i < la; ++i) a.push_back(digit());
    for (std::size_t i = la; i < total; ++i) b.push_back(digit());
    // Declared without an initializer, so the comparison depends on long_multiply setting every
    // position itself.
    ResultDigits result;
    long_multiply(a, b, result);
    ASSERT_EQ(product_text(result), reference_product(a, b)) << a << " * " << b;
  }
}

TEST(Longmul, RowsAreBuiltUnitsFirstThenReversed) {
  Row row;
  row_product("987", '9', row);  // 8883, units first
  EXPECT_EQ(std::string(row.digits.begin() + 1, row.digits.begin() + 1 + row.length), "3888");
  reverse_row(row);
  EXPECT_EQ(std::string(row.digits.begin() + 1, row.digits.begin() + 1 + row.length), "8883");
  // The row still holds four digits here, so an empty number has to reset the length.
  row_product("", '9', row);
  EXPECT_EQ(row.length, 0);
}

struct Refusal {
  std::string input;
  std::string shown;  // console output after the dialogue so far
  int exit_code;
};

TEST(Longmul, RefusesWhatIsNoNumberOrDoesNotFit) {
  const std::string only_digits_1 = cp866("Строка 1:\r\nВ строке 1 допустимы только цифры от 0 до 9!\r\n");
  const std::string only_digits_2 =
      cp866("Строка 1:\r\nСтрока 2:\r\nВ строке 2 допустимы только цифры от 0 до 9!\r\n");
  // A first line over 100 digits is refused before the second prompt, since no second number could
  // make it fit.
  const std::string too_long_1 = cp866("Строка 1:\r\nЧисла слишком длинные: в сумме больше 100 цифр!\r\n");
  const std::string too_long_2 =
      cp866("Строка 1:\r\nСтрока 2:\r\nЧисла слишком длинные: в сумме больше 100 цифр!\r\n");
  // The length rule counts typed digits, not value: 101 zeros are refused although their product
  // would be 0.
  const Refusal cases[] = {
      {"12a\r\n3\r\n", only_digits_1, kExitNotDigits},
      {" 12\r\n3\r\n", only_digits_1, kExitNotDigits},
      {"-5\r\n3\r\n", only_digits_1, kExitNotDigits},
      {"12\n34\n", only_digits_1, kExitNotDigits},  // a LF alone ends no line
      {"12\r\n+3\r\n", only_digits_2, kExitNotDigits},
      {"12\r\n3 \r\n", only_digits_2, kExitNotDigits},
      {"12\r\n/\r\n", only_digits_2, kExitNotDigits},   // the codes just below and
      {"12\r\n:\r\n", only_digits_2, kExitNotDigits},   // above the digits
      {std::string(101, '1') + "\r\n", too_long_1, kExitTooLong},
      {std::string(300, '1') + "\r\n2\r\n", too_long_1, kExitTooLong},
      {std::string(51, '9') + "\r\n" + std::string(50, '9') + "\r\n", too_long_2, kExitTooLong},
      {"\r\n" + std::string(101, '0') + "\r\n", too_long_2, kExitTooLong},
  };
  for (const auto& c : cases) {
    Outcome r = run_typed(c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.input;
    EXPECT_EQ(r.out, c.shown) << c.input;
  }
}

}  // namespace
}  // namespace etudes::longmul
