// An exact engine for the knapsack result that is fast where the depth-first
// search is exponential. It is used only when it is bound to give the very
// number the search gives:
//
// - every weight and every value is nonnegative (-0 counts as 0), so the
//   search finds the largest value of any set of items lighter than the
//   capacity, and
// - every sum the search can keep is exact in a double: the weights below the
//   capacity are multiples of one power of two whose total in those units is
//   below 2^53, and the same holds (with its own power of two) for their
//   values. An item of weight 30 or more never enters a load: with a load of
//   nonnegative weight the rounded test sum is still 30 or more.
//
// Under these conditions every running sum of the search is the exact total
// of a set of items, so the result depends only on which sets are feasible,
// and the engine computes that maximum with exact additions and comparisons.
#pragma once

#include <cstddef>
#include <optional>

#include "knapsack/search.h"

namespace etudes::knapsack {

// The most loads the engine keeps in its list before it gives up (the
// list holds at most one load per weight below the capacity, so it stays
// short for small units such as whole numbers or halves).
constexpr std::size_t kDefaultListLimit = std::size_t{1} << 20;

// Whether the items meet the conditions above.
bool exact_engine_applies(const Items& items);

// The largest value of a load lighter than the capacity (0 when none has a
// positive value), through the list of loads that are best for their weight.
// Empty when the conditions above do not hold, or when that list would grow
// beyond `list_limit` entries. A result beyond the Real range is the run-time
// error stop 205, as in the search.
std::optional<Real> exact_best_value(const Items& items, std::size_t list_limit = kDefaultListLimit);

}  // namespace etudes::knapsack
