// Number texts: decimal integers in a field, the fixed-point text of a Real,
// and the rounding of a Real to an integer.
#pragma once

#include <cstdint>
#include <string>

#include "common/int16.h"
#include "common/real.h"

namespace etudes {

// The decimal digits of v, with "-" when negative, right-aligned with blanks
// to `width` characters; a longer text is given in full.
std::string decimal_text(std::int64_t v, int width = 0);

// The fixed-point text of v with `decimals` decimals in `width` characters:
// "-" when the sign bit is set (so -0.000 occurs), at least one integer digit,
// rounded at the last decimal (a 5 or more after it rounds away from zero), at
// most 11 significant digits (further digits written as 0), right-aligned.
std::string fixed_text(Real v, int width, int decimals);

// v rounded to the nearest 32-bit integer, halves away from zero; out of range
// is the run-time error stop 207.
i32 round_real(Real v);

}  // namespace etudes
