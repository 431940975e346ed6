// cubefree: asks for a length N and finds, by depth-first search with
// backtracking, the first sequence of N digits 0 and 1 (the smallest in
// lexicographic order) in which no block of digits occurs three times in a
// row. Writes "Yes" and the digits, or "No" when the search runs out.
//
// Lengths outside 2 to 1000 end the program with exit code 1 and nothing
// more written; a typed token that is no number is the run-time error stop.
#pragma once

#include <array>
#include <string>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::cubefree {

constexpr i16 kMinLength = 2;
constexpr i16 kMaxLength = 1000;
constexpr int kExitBadLength = 1;

// Positions 1 to kMaxLength (index 0 unused). While the search runs, an
// element holds -1 before any value was tried at its position, then 0, then 1.
using Sequence = std::array<i16, kMaxLength + 1>;

// True when the last 3k elements up to `position` form three equal blocks
// for some block length k from 1 to position / 3.
bool ends_in_cube(const Sequence& sequence, i16 position);

// Searches positions 1 to `length` (2 to kMaxLength); true when found, with
// the digits in `sequence`.
bool find_sequence(i16 length, Sequence& sequence);

// The digits of positions 1 to `length`, one character each.
std::string sequence_text(const Sequence& sequence, i16 length);

// The program: a typed length -> the sequence on the console.
int run(Io& io);

}  // namespace etudes::cubefree
