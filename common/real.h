// Real: the floating-point type of plotfx and knapsack. A double stands in
// for the 6-byte type; values beyond that type's range are a run-time error.
#pragma once

#include <cmath>

namespace etudes {

using Real = double;

// The largest magnitude of the 6-byte Real, (2 - 2^-39) * 2^126: 39 fraction
// bits after the hidden one, at the top exponent.
constexpr double kRealMax = 0x1.fffffffffep+126;
// The smallest magnitude of the 6-byte Real, 2^-128; anything smaller is 0.
constexpr double kRealMin = 2.938735877055719e-39;

// v when it lies within the Real range; otherwise (overflow, infinity, NaN)
// the run-time error stop 205 floating-point overflow.
Real checked_real(double v);

}  // namespace etudes
