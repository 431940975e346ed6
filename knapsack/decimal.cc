#include "knapsack/decimal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace etudes::knapsack {

namespace {

constexpr int kSignificant = 11;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Drops leading and trailing zeros from d.digits, keeping its value.
Decimal normalized(Decimal d) {
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  d.digits.erase(0, first);
  const std::size_t last = d.digits.find_last_not_of('0');
  d.exponent += static_cast<int>(d.digits.size() - 1 - last);
  d.digits.erase(last + 1);
  return d;
}

// The decimal digits string plus one, as whole numbers.
std::string plus_one(std::string n) {
  std::size_t i = n.size();
  while (i > 0 && n[i - 1] == '9') n[--i] = '0';
  if (i == 0) return "1" + n;
  ++n[i - 1];
  return n;
}

}  // namespace

Decimal parse_decimal(std::string_view t) {
  Decimal d;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    d.negative = t[0] == '-';
    t.remove_prefix(1);
  }
  std::size_t i = 0;
  int fraction = 0;
  bool after_point = false;
  for (; i < t.size() && (is_digit(t[i]) || t[i] == '.'); ++i) {
    if (t[i] == '.') {
      after_point = true;
    } else {
      d.digits.push_back(t[i]);
      fraction += after_point;
    }
  }
  int exponent = 0;
  if (i < t.size()) {  // 'E' or 'e', an optional sign, digits
    ++i;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    for (; i < t.size(); ++i) exponent = exponent * 10 + (t[i] - '0');
    if (negative) exponent = -exponent;
  }
  d.exponent = exponent - fraction;
  return normalized(d);
}

Decimal exact_decimal(double v) {
  // Every finite double has at most 767 significant decimal digits, so this
  // many in scientific notation are exact.
  // (printf rather than std::to_chars: every C library prints doubles
  // exactly, not every C++ library has floating-point to_chars.)
  char text[800];
  const int length = std::snprintf(text, sizeof text, "%.770e", v);
  return parse_decimal({text, static_cast<std::size_t>(length)});
}

Wide scaled(const Decimal& d, int places) {
  const Wide magnitude =
      Wide::from_digits(d.digits + std::string(static_cast<std::size_t>(d.exponent + places), '0'));
  return d.negative ? -magnitude : magnitude;
}

std::string fixed_text_of(const Wide& units, int places, int width, int decimals) {
  const std::string digits = units.digits();
  // digits[i] is the digit of 10^(point - 1 - i).
  const int point = static_cast<int>(digits.size()) - places;
  const int last = std::max(-decimals, point - kSignificant);  // the last written place
  const int kept = point - last;                                // digits at that place or above
  std::string whole = "0";
  if (kept > 0) {
    whole = digits.substr(0, std::min<std::size_t>(static_cast<std::size_t>(kept), digits.size()));
    whole.append(static_cast<std::size_t>(std::max(0, kept - static_cast<int>(digits.size()))), '0');
  }
  if (kept >= 0 && kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5') {
    whole = plus_one(whole);
  }
  // The number in units of the last decimal, then the point put in.
  std::string text = whole + std::string(static_cast<std::size_t>(last + decimals), '0');
  const std::size_t first = text.find_first_not_of('0');
  text.erase(0, first == std::string::npos ? text.size() : first);
  if (text.size() < static_cast<std::size_t>(decimals) + 1) {
    text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
  }
  if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
  if (text.size() < static_cast<std::size_t>(width)) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace etudes::knapsack
