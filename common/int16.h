// 16-bit signed integer arithmetic that wraps around modulo 65536, the width
// of most program variables. Programs state a 16-bit operation once, through
// these helpers, instead of scattering casts.
#pragma once

#include <cstdint>

namespace etudes {

using i16 = std::int16_t;
using i32 = std::int32_t;

// The low 16 bits of v as a signed value (40000 becomes -25536).
constexpr i16 wrap16(std::int64_t v) {
  return static_cast<i16>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu));
}
constexpr i16 add16(i16 a, i16 b) { return wrap16(std::int64_t{a} + b); }
constexpr i16 sub16(i16 a, i16 b) { return wrap16(std::int64_t{a} - b); }
constexpr i16 mul16(i16 a, i16 b) { return wrap16(std::int64_t{a} * b); }

}  // namespace etudes
