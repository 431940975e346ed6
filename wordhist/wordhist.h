// wordhist: reads data-10.txt (up to its end or its first Ctrl-Z), counts its
// words of each length from 1 to 25 bytes and writes their bar chart to
// res-10.txt. Nothing is shown on the console; a file that cannot be opened,
// created, read or written ends the program with the run-time error stop.
#pragma once

#include <string_view>

#include "common/program.h"

namespace etudes::wordhist {

inline constexpr std::string_view kTextFile = "data-10.txt";
inline constexpr std::string_view kChartFile = "res-10.txt";

// The program: data-10.txt -> res-10.txt, exit code 0.
int run(Io& io);

}  // namespace etudes::wordhist
