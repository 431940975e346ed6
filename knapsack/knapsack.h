// knapsack: reads items with a weight and a value from rukzak.dat and writes
// the largest total value of a load lighter than 30 on the console, as the
// fixed-point text with 2 decimals in 8 characters and a line end.
//
// rukzak.dat holds N (2 to 100, a 16-bit integer token), then N weights, then
// N values (real tokens); missing numbers read as 0. N out of range ends the
// run with kExitBadCount and no output; a missing file or a bad token is the
// run-time error stop (2, 106, ...); a sum beyond the Real range is 205.
#pragma once

#include <string_view>

#include "common/program.h"
#include "common/text_input.h"
#include "knapsack/search.h"

namespace etudes::knapsack {

inline constexpr std::string_view kDataFile = "rukzak.dat";
constexpr int kExitBadCount = 1;

// Reads N and the items from `in`. False, with nothing more read, when N is
// below 2 or above 100.
bool read_items(TextInput& in, Items& items);

// The result of the depth-first search over these items: from the exact
// engine where it is bound to agree with the search, else from the search.
Real best_value(const Items& items);

// The result line without its line end.
std::string result_text(Real best);

// The program: rukzak.dat -> one line on the console.
int run(Io& io);

}  // namespace etudes::knapsack
