// Which vector instructions the processor offers, asked once per process, so
// that the byte scanners can take the widest kernel the machine runs: AVX2
// where present, SSE2 (the x86-64 baseline) otherwise, plain byte loops on
// other machines.
#pragma once

namespace etudes {

enum class Simd { kScalar, kSse2, kAvx2 };

// The widest level this processor runs.
Simd best_simd();
// Whether `level` runs here (kScalar always does).
bool simd_available(Simd level);

}  // namespace etudes
