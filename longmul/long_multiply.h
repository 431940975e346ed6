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
