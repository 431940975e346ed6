#include "knapsack/subset_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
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

// The largest sum below the capacity by a plain table of reachable sums.
std::int64_t plain_table(const std::vector<std::int64_t>& w, std::int64_t capacity) {
  std::vector<bool> reach(static_cast<std::size_t>(capacity), false);
  reach[0] = true;
  for (const std::int64_t x : w) {
    for (std::int64_t s = capacity - 1; s >= x; --s) {
      if (reach[static_cast<std::size_t>(s - x)]) reach[static_cast<std::size_t>(s)] = true;
    }
  }
  std::int64_t s = capacity - 1;
  while (!reach[static_cast<std::size_t>(s)]) --s;
  return s;
}

// Many items over thousands of words: the sums grow dense (runs of full
// words, skipped), the window below the largest sum less the weight to come
// rises (with heavy items still to come or not), the top is reached or, with
// every weight but one a multiple of 3, never is.
TEST(KnapsackSubsetSum, DenseSumsMatchAPlainTable) {
  std::mt19937 rng(7);
  struct Shape {
    const char* what;
    int count;
    std::int64_t low, high;
  };
  const Shape shapes[] = {
      {"light items", 60, 1, 6000},
      {"items up to a third", 30, 1, 70000},
      {"tiny and heavy", 40, 1, 300},
      {"a few heavy ones among many", 50, 2000, 9000},
  };
  for (const std::int64_t capacity : {std::int64_t{200000}, std::int64_t{200063}, std::int64_t{131072}}) {
    for (const Shape& shape : shapes) {
      for (int round = 0; round < 4; ++round) {
        std::vector<std::int64_t> w;
        for (int i = 0; i < shape.count; ++i) {
          w.push_back(shape.low + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(shape.high - shape.low + 1)));
        }
        if (std::string(shape.what).starts_with("tiny")) {
          for (int i = 0; i < 5; ++i) w.push_back(capacity / 2 - 1 - static_cast<std::int64_t>(rng() % 5000));
        }
        if (round == 3) {  // multiples of 3 and one of 3k + 1: the sums miss two residues
          for (std::int64_t& x : w) x = 3 * std::max<std::int64_t>(1, x / 3);
          w.front() += 1;
        }
        if (round == 2) w.push_back(capacity - 1 - static_cast<std::int64_t>(rng() % 64));  // fills it alone
        ASSERT_EQ(largest_subset_sum_below(w, capacity), plain_table(w, capacity))
            << shape.what << " capacity " << capacity << " round " << round;
      }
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
