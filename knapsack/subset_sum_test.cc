#include "knapsack/subset_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace etudes::knapsack {
namespace {

// The largest subset sum below the capacity over all subsets.
std::int64_t brute_force(const std::vector<std::int64_t>& w, std::int64_t capacity) {
  std::int64_t best = 0;
  for (std::uint32_t set = 0; set < (std::uint32_t{1} << w.size()); ++set) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < w.size(); ++i) sum += (set >> i & 1) != 0 ? w[i] : 0;
    if (sum < capacity) best = std::max(best, sum);
  }
  return best;
}

TEST(KnapsackSubsetSum, MatchesAllSubsets) {
  std::mt19937 rng(5);
  // Capacities in one word, across word boundaries and far beyond 64 bits;
  // weights of zero, of the capacity and beyond, and shifts of whole words.
  for (const std::int64_t capacity : {std::int64_t{1}, std::int64_t{30}, std::int64_t{64}, std::int64_t{65},
                                      std::int64_t{3000}, std::int64_t{30000000}}) {
    for (int round = 0; round < 25; ++round) {
      const int n = 1 + static_cast<int>(rng() % 16);
      const std::int64_t spread = std::max<std::int64_t>(1, capacity / (1 + static_cast<std::int64_t>(rng() % 8)));
      std::vector<std::int64_t> w;
      for (int i = 0; i < n; ++i) {
        const int kind = static_cast<int>(rng() % 8);
        w.push_back(kind == 0   ? 0
                    : kind == 1 ? capacity + static_cast<std::int64_t>(rng() % 3) - 1
                    : kind == 2 ? 64 * (1 + static_cast<std::int64_t>(rng() % 4))
                                : static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(spread)) + 1);
      }
      ASSERT_EQ(largest_subset_sum_below(w, capacity), brute_force(w, capacity))
          << "capacity " << capacity << " round " << round;
    }
  }
}

TEST(KnapsackSubsetSum, StopsAtTheLargestPossibleSum) {
  // 29.999999 in millionths is reached by the first three; the rest would
  // take long and change nothing.
  std::vector<std::int64_t> w = {10000000, 10000000, 9999999};
  std::mt19937 rng(6);
  for (int i = 0; i < 97; ++i) w.push_back(1 + static_cast<std::int64_t>(rng() % 2000000));
  EXPECT_EQ(largest_subset_sum_below(w, 30000000), 29999999);
  EXPECT_EQ(largest_subset_sum_below({}, 30), 0);
  EXPECT_EQ(largest_subset_sum_below({30, 31}, 30), 0);
}

}  // namespace
}  // namespace etudes::knapsack
