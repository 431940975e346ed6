// longmul: school long multiplication of two typed digit strings into a
// product of up to 100 digits. One row product per digit of the second number
// is added into the result at its place; the result is written without
// leading zeros.
//
// Contract of long_multiply: both numbers hold only the digits 0 to 9 and
// their lengths add up to at most 100 (numbers_fit); then every digit of the
// product lands in positions 1 to 100 of the result. The program refuses
// other input with a message before multiplying: a line with any other
// character ends it with exit code 2, lengths beyond 100 with exit code 1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::longmul {

constexpr std::string_view kFirstPrompt = "\x91\xe2\xe0\xae\xaa\xa0 1:";     // "Строка 1:"
constexpr std::string_view kSecondPrompt = "\x91\xe2\xe0\xae\xaa\xa0 2:";    // "Строка 2:"
constexpr std::string_view kResultTitle = "\x90\xa5\xa7\xe3\xab\xec\xe2\xa0\xe2:";  // "Результат:"
// "В строке N допустимы только цифры от 0 до 9!"
constexpr std::string_view kOnlyDigitsBefore = "\x82 \xe1\xe2\xe0\xae\xaa\xa5 ";
constexpr std::string_view kOnlyDigitsAfter =
    " \xa4\xae\xaf\xe3\xe1\xe2\xa8\xac\xeb \xe2\xae\xab\xec\xaa\xae \xe6\xa8\xe4\xe0\xeb \xae\xe2 0 \xa4\xae 9!";
// "Числа слишком длинные: в сумме больше 100 цифр!"
constexpr std::string_view kTooLong =
    "\x97\xa8\xe1\xab\xa0 \xe1\xab\xa8\xe8\xaa\xae\xac \xa4\xab\xa8\xad\xad\xeb\xa5: \xa2 \xe1\xe3\xac\xac\xa5 "
    "\xa1\xae\xab\xec\xe8\xa5 100 \xe6\xa8\xe4\xe0!";

constexpr int kResultDigits = 100;
constexpr std::size_t kLineCapacity = 255;

constexpr int kExitTooLong = 1;
constexpr int kExitNotDigits = 2;

// The product, a digit character per position 1 to 100 (index 0 unused):
// the units at position 100, the most significant digits towards position 1.
using ResultDigits = std::array<char, kResultDigits + 1>;

// One row product, a digit character per position 1 to `length`.
struct Row {
  std::array<char, kLineCapacity + 2> digits{};
  i16 length = 0;
};

// True when `number` holds only the digits 0 to 9 (an empty line does).
bool all_digits(std::string_view number);
// True when numbers of these lengths leave their product room in the result.
bool numbers_fit(std::size_t first_length, std::size_t second_length);

// `first` times the digit character `digit`, least significant digit first.
void row_product(std::string_view first, char digit, Row& row);
// Reverses the row in place: its most significant digit comes first.
void reverse_row(Row& row);
// Adds the row into the result with its last digit at position 100 - shift.
void add_row(ResultDigits& result, const Row& row, i16 row_shift);
// Fills `result` with the product of the two numbers (see the contract).
void long_multiply(std::string_view first, std::string_view second, ResultDigits& result);

// The digits of the result from its first digit that is not "0" through
// position 100; "0" for a product of 0.
std::string product_text(const ResultDigits& result);

// The program: two typed lines -> their product on the console.
int run(Io& io);

}  // namespace etudes::longmul
