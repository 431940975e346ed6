/*
 * Tests one level at a time and picks the widest by trying AVX2, then SSE2, then scalar.
 */
#include "common/simd.h"

namespace etudes {

bool simd_available(Simd level) {
  switch (level) {
    case Simd::kScalar:
      return true;
#if defined(__x86_64__)
    case Simd::kSse2:
      return true;
    case Simd::kAvx2:
      return __builtin_cpu_supports("avx2");
#endif
    // Off x86-64 the vector levels land here, so best_simd falls through to kScalar.
    default:
      return false;
  }
}

Simd best_simd() {
  static const Simd best = simd_available(Simd::kAvx2)   ? Simd::kAvx2
                           : simd_available(Simd::kSse2) ? Simd::kSse2
                                                         : Simd::kScalar;
  return best;
}

}  // namespace etudes
