#include "common/real.h"

#include "common/stop.h"

namespace etudes {

// The negated comparison also stops NaN, which compares false with everything.
Real checked_real(double v) {
  if (!(std::fabs(v) <= kRealMax)) runtime_error_stop(rt::kFloatOverflow);
  return v;
}

}  // namespace etudes
