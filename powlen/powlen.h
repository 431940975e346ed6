// powlen: reads N and P from input.txt, computes N to the P exactly by P - 1
// multiplications by N, showing in the top left corner of the screen the
// exponent reached after each one, and writes the number of decimal digits of
// the power to output.txt (no line end).
//
// N must be 0 to 99: another N is reported on the console and ends the run
// with kExitBadBase, before output.txt is touched. A P below 2 means no
// multiplication: the count is that of N itself.
#pragma once

#include <string_view>

#include "common/program.h"

namespace etudes::powlen {

constexpr std::string_view kBadBase = "N must be from 0 to 99!";
constexpr int kExitBadBase = 3;

// The program: input.txt -> output.txt, progress on the screen console.
int run(Io& io);

}  // namespace etudes::powlen
