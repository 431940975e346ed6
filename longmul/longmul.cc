#include "longmul/longmul.h"

#include <algorithm>
#include <utility>

#include "common/number_text.h"
#include "common/stop.h"

namespace etudes::longmul {

namespace {

i16 digit_value(char c) { return static_cast<i16>(c - '0'); }
char digit_char(i16 value) { return static_cast<char>('0' + value); }

// Splits a digit sum into the digit kept and the carry passed on.
i16 keep_digit(i16 sum, i16& carry) {
  if (sum > 9) {
    carry = static_cast<i16>(sum / 10);
    return static_cast<i16>(sum % 10);
  }
  carry = 0;
  return sum;
}

// Stores a digit at a result position; positions outside 1 to 100 are never
// touched (numbers that fit never reach them).
void store(ResultDigits& result, int position, i16 value) {
  if (position >= 1 && position <= kResultDigits) result[static_cast<std::size_t>(position)] = digit_char(value);
}

// Reads one typed line; a character other than a digit ends the program.
std::string read_number(Io& io, int line_number) {
  std::string number = io.console.in().read_whole_line(kLineCapacity);
  if (!all_digits(number)) {
    io.console.write(kOnlyDigitsBefore);
    io.console.write(decimal_text(line_number));
    io.console.write_line(kOnlyDigitsAfter);
    end_program(kExitNotDigits);
  }
  return number;
}

void refuse_if_too_long(Io& io, std::size_t first_length, std::size_t second_length) {
  if (numbers_fit(first_length, second_length)) return;
  io.console.write_line(kTooLong);
  end_program(kExitTooLong);
}

}  // namespace

bool all_digits(std::string_view number) {
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool numbers_fit(std::size_t first_length, std::size_t second_length) {
  return first_length + second_length <= static_cast<std::size_t>(kResultDigits);
}

void row_product(std::string_view first, char digit, Row& row) {
  const i16 d = digit_value(digit);
  row.length = 0;
  i16 carry = 0;
  for (std::size_t k = first.size(); k >= 1; --k) {
    i16 p = static_cast<i16>(digit_value(first[k - 1]) * d + carry);
    p = keep_digit(p, carry);
    row.digits[static_cast<std::size_t>(++row.length)] = digit_char(p);
  }
  if (carry != 0) row.digits[static_cast<std::size_t>(++row.length)] = digit_char(carry);
}

void reverse_row(Row& row) {
  for (i16 i = 1; i <= row.length / 2; ++i) {
    std::swap(row.digits[static_cast<std::size_t>(i)], row.digits[static_cast<std::size_t>(row.length - i + 1)]);
  }
}

void add_row(ResultDigits& result, const Row& row, i16 row_shift) {
  int q = kResultDigits - row_shift;
  i16 carry = 0;
  for (i16 k = row.length; k >= 1; --k, --q) {
    if (q < 1) return;  // beyond the result: only zeros of a fitting product
    i16 s = static_cast<i16>(digit_value(result[static_cast<std::size_t>(q)]) +
                             digit_value(row.digits[static_cast<std::size_t>(k)]) + carry);
    store(result, q, keep_digit(s, carry));
  }
  // The place above the row's top digit still holds "0": the rows added so
  // far form a shorter number, so the carry is stored, not added.
  if (carry != 0) store(result, q, carry);
}

void long_multiply(std::string_view first, std::string_view second, ResultDigits& result) {
  std::fill(result.begin() + 1, result.end(), '0');
  Row row;
  i16 row_shift = 0;
  for (std::size_t j = second.size(); j >= 1; --j) {
    row_product(first, second[j - 1], row);
    reverse_row(row);
    add_row(result, row, row_shift);
    ++row_shift;
  }
}

std::string product_text(const ResultDigits& result) {
  int first = 1;
  while (first < kResultDigits && result[static_cast<std::size_t>(first)] == '0') ++first;
  return std::string(result.begin() + first, result.end());
}

int run(Io& io) {
  io.console.write_line(kFirstPrompt);
  std::string first = read_number(io, 1);
  refuse_if_too_long(io, first.size(), 0);
  io.console.write_line(kSecondPrompt);
  std::string second = read_number(io, 2);
  refuse_if_too_long(io, first.size(), second.size());

  ResultDigits result;
  long_multiply(first, second, result);
  io.console.write_line(kResultTitle);
  io.console.write(product_text(result));
  return 0;
}

}  // namespace etudes::longmul
