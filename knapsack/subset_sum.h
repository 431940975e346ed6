// The largest sum of a subset of whole nonnegative weights that stays below a
// capacity, by a bitset over every sum below it: the knapsack result where
// each item's value is its weight (every load lighter than 30 is visited,
// and the best is the heaviest).
//
// Contract: capacity is at least 1 and at most kMaxSubsetSumCapacity, the
// weights are nonnegative; weights at or above the capacity fit no load.
#pragma once

#include <cstdint>
#include <vector>

namespace etudes::knapsack {

// The largest capacity taken: a bitset of 64 MiB.
constexpr std::int64_t kMaxSubsetSumCapacity = std::int64_t{1} << 29;

std::int64_t largest_subset_sum_below(const std::vector<std::int64_t>& weights, std::int64_t capacity);

}  // namespace etudes::knapsack
