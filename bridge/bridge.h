// bridge: the time of a crossing in which the first person escorts every
// other one, held against a time limit. Reads N, the limit T and the N
// crossing times from input.txt and writes "Yes" or "No" (CR LF) and the
// total, without a line end, to output.txt.
//
// All numbers are 16-bit: a read number keeps its low 16 bits, the sums wrap
// around, and the wrapped total is what is compared (signed) and written.
// The times are taken in the order given; a[1] escorts whatever its value.
#pragma once

#include <span>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::bridge {

constexpr i16 kMaxPeople = 10;
// Exit code and message for a person count outside 1 to kMaxPeople: the
// table has no room beyond 10, and with no one there is no time to take.
constexpr int kExitBadCount = 3;
constexpr std::string_view kBadCount = "The number of people in INPUT.TXT must be 1 to 10!";

// The escorted total of `times` (a[1] first; at least one time): a[N] for
// fewer than three people, else a[2] + ... + a[N] + (N - 2) * a[1], wrapped.
i16 crossing_total(std::span<const i16> times);

// The program: input.txt -> output.txt.
int run(Io& io);

}  // namespace etudes::bridge
