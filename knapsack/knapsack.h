// knapsack: reads items with a weight and a value from rukzak.dat and writes
// the largest total value of a load lighter than 30 on the console, as the
// fixed-point text with 2 decimals in 8 characters and a line end. The value
// is that of the step-by-step search, worked out exactly: each number at the
// decimal value its token spells, every sum exact.
//
// rukzak.dat holds N (2 to 100, a 16-bit integer token), then N weights, then
// N values (real tokens); missing numbers read as 0. N out of range ends the
// run with kExitBadCount and no output; a missing file or a bad token is the
// run-time error stop (2, 106, ...); a sum beyond the Real range is 205.
#pragma once

#include <string_view>

#include "common/program.h"
#include "common/text_input.h"
#include "knapsack/exact.h"
#include "knapsack/search.h"

namespace etudes::knapsack {

inline constexpr std::string_view kDataFile = "rukzak.dat";
constexpr int kExitBadCount = 1;

// Reads N and the items from `in`. False, with nothing more read, when N is
// below 2 or above 100.
bool read_items(TextInput& in, Items& items);

// The exact values of the items read, from the texts of their tokens as
// recorded while reading; where a text does not read as the Real held (which
// the token rules rule out), the exact value of that Real.
ExactItems exact_items_from_tokens(const Items& items, std::string_view recorded);

// The result line without its line end: the exact best value of the loads the
// search visits, or, where the exact engine gives way, the search's own.
std::string best_value_text(const Items& items, const ExactItems& exact);

// The result line for a value of the search.
std::string result_text(Real best);

// The program: rukzak.dat -> one line on the console.
int run(Io& io);

}  // namespace etudes::knapsack
