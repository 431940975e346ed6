// cmdrun: runs a one-line program of single-letter commands on a machine with
// one digit register and a hit counter, and writes how many "A" commands ran
// (or -1 for a failed run) to output.txt.
//
// Commands: "+" and "-" step the register around 0..9, "A" counts a hit,
// "F"d jumps d characters past its argument, "B"d jumps back d positions from
// itself, "I"d runs the next command only when the register holds d. The
// argument is the next character's code minus 48. Positions outside the text
// read as code 0. The run ends when the position comes to the last character
// (which never runs), fails (-1) on a jump out of the text, and fails at the
// 3000th step.
#pragma once

#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::cmdrun {

constexpr i32 kStepLimit = 3000;
constexpr std::size_t kTextCapacity = 255;

// The hit counter after running `text`, or -1 when the run fails.
i32 run_commands(std::string_view text);

// The program: input.txt -> output.txt.
int run(Io& io);

}  // namespace etudes::cmdrun
