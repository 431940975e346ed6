#include "common/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/stop.h"

namespace etudes {

std::string decimal_text(std::int64_t v, int width) {
  std::string digits = std::to_string(v);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

namespace {

constexpr int kSignificant = 11;

// The decimal digits of a (finite, >= 0) as a digit string with the position
// of the decimal point: value = 0.d1d2d3... * 10^point. Only the first 11
// significant digits are taken; the rest count as 0.
struct Digits {
  std::string d;  // significant digits, no leading zero (empty for 0)
  int point = 0;  // digits before the decimal point
};

Digits significant_digits(double a) {
  Digits out;
  if (a == 0) return out;
  char text[64];
  // d.dddddddddde[+-]XX: 11 significant digits, correctly rounded.
  std::snprintf(text, sizeof text, "%.*e", kSignificant - 1, a);
  for (const char* p = text; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') out.d.push_back(*p);
  }
  const char* e = std::strchr(text, 'e');
  out.point = std::atoi(e + 1) + 1;
  return out;
}

}  // namespace

std::string fixed_text(Real v, int width, int decimals) {
  Digits g = significant_digits(std::fabs(v));
  // Digit k (k >= 0) after the first integer place: the value's digit at
  // position 10^(point-1-k); positions beyond the significant digits are 0.
  // We want integer digits and `decimals` decimals: total places
  // = max(point, 1) + decimals, counted from 10^(max(point,1)-1).
  int int_places = std::max(g.point, 1);
  int places = int_places + decimals;
  std::string out(static_cast<std::size_t>(places), '0');
  // out[j] holds the digit of 10^(int_places-1-j); g.d[i] that of 10^(point-1-i).
  auto digit_at = [&](int j) -> int {
    int i = j + (g.point - int_places);  // index into g.d
    if (i < 0 || i >= static_cast<int>(g.d.size())) return 0;
    return g.d[static_cast<std::size_t>(i)] - '0';
  };
  for (int j = 0; j < places; ++j) out[static_cast<std::size_t>(j)] = static_cast<char>('0' + digit_at(j));
  // Round at the last decimal by the digit after it.
  if (digit_at(places) >= 5) {
    int j = places - 1;
    while (j >= 0 && out[static_cast<std::size_t>(j)] == '9') out[static_cast<std::size_t>(j--)] = '0';
    if (j >= 0) {
      ++out[static_cast<std::size_t>(j)];
    } else {
      out.insert(out.begin(), '1');
      ++int_places;
    }
  }
  std::string text;
  if (std::signbit(v)) text.push_back('-');
  text.append(out, 0, static_cast<std::size_t>(int_places));
  if (decimals > 0) {
    text.push_back('.');
    text.append(out, static_cast<std::size_t>(int_places), std::string::npos);
  }
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

i32 round_real(Real v) {
  double r = std::round(v);  // halves away from zero
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) runtime_error_stop(rt::kInvalidFloatOp);
  return static_cast<i32>(r);
}

}  // namespace etudes
