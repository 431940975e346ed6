// weigh3: tells how to weigh a load of whole grams on a two-pan balance with
// one weight each of 1, 3, 9, 27, ... grams. The load stands on the left pan;
// the balanced ternary digits of the load say which weights join it there
// (digit -1) and which go on the right pan (digit +1).
//
// Loads below 3 end the program with exit code 1 and nothing more written; a
// typed token that is no number is the run-time error stop.
#pragma once

#include <string>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::weigh3 {

constexpr std::string_view kPrompt = "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xa2\xa5\xe1 \xa3\xe0\xe3\xa7\xa0:";  // "Введите вес груза:"
constexpr std::string_view kWeight = "\x83\xa8\xe0\xee \xa2 ";  // "Гирю в "
// " грамм положить на правую чашу"
constexpr std::string_view kRightPan =
    " \xa3\xe0\xa0\xac\xac \xaf\xae\xab\xae\xa6\xa8\xe2\xec \xad\xa0 \xaf\xe0\xa0\xa2\xe3\xee \xe7\xa0\xe8\xe3";
// " грамм положить на  левую чашу"
constexpr std::string_view kLeftPan =
    " \xa3\xe0\xa0\xac\xac \xaf\xae\xab\xae\xa6\xa8\xe2\xec \xad\xa0  \xab\xa5\xa2\xe3\xee \xe7\xa0\xe8\xe3";

constexpr i16 kMinLoad = 3;
constexpr int kExitBadLoad = 1;

// One line per weight used, in increasing order of weight:
// "Гирю в <weight> грамм положить на правую чашу" (right pan) or
// "... на  левую чашу" (left pan, two blanks before "левую"), each with CR LF.
// `load` is at least 1.
std::string weight_lines(i16 load);

// The program: a typed load -> the weight lines on the console.
int run(Io& io);

}  // namespace etudes::weigh3
