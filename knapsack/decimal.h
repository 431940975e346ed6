// Exact decimal numbers for the knapsack: the value a real token spells (not
// its nearest binary fraction), the exact value of a double, a number scaled
// to whole units of a decimal place, and the fixed-point text of an exact
// number.
//
// Contract: parse_decimal takes tokens that the real token rule accepts;
// scaled needs a place count at least the number's own; fixed_text_of takes a
// nonnegative number.
#pragma once

#include <string>
#include <string_view>

#include "knapsack/wide.h"

namespace etudes::knapsack {

// ±digits × 10^exponent; digits have no leading or trailing zeros, and are
// empty for 0 (which is never negative).
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  // Decimal places after the point that the number needs.
  int places() const { return exponent < 0 ? -exponent : 0; }
  bool operator==(const Decimal&) const = default;
};

// The exact value of a real token ("12.35", "-1.25E1", ".5").
Decimal parse_decimal(std::string_view token);

// The exact value of a finite double (every double is a finite decimal).
Decimal exact_decimal(double v);

// d in whole units of 10^-places.
Wide scaled(const Decimal& d, int places);

// The fixed-point text of the nonnegative number units × 10^-places with
// `decimals` decimals, right-aligned in `width` characters: correctly rounded
// at its last written place, a 5 or more in the next digit rounding up, and at
// most 11 significant digits, further places written as 0.
std::string fixed_text_of(const Wide& units, int places, int width, int decimals);

}  // namespace etudes::knapsack
