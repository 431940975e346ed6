#include "knapsack/search.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "common/stop.h"

namespace etudes::knapsack {
namespace {

Items make_items(std::initializer_list<Real> weights, std::initializer_list<Real> values) {
  Items items;
  items.item_count = static_cast<i16>(weights.size());
  i16 p = 1;
  for (Real w : weights) items.weight[p++] = w;
  p = 1;
  for (Real v : values) items.value[p++] = v;
  return items;
}

// The largest value of any set of items lighter than the capacity, by trying
// every set (exact for whole numbers).
Real every_set_best(const Items& items) {
  Real best = 0;
  const int n = items.item_count;
  for (unsigned set = 0; set < (1u << n); ++set) {
    Real w = 0, v = 0;
    for (int i = 0; i < n; ++i) {
      if (set >> i & 1u) w += items.weight[i + 1], v += items.value[i + 1];
    }
    if (w < kCapacity && v > best) best = v;
  }
  return best;
}

struct Case {
  const char* what;
  Items items;
  Real best;
};

TEST(KnapsackSearch, Cases) {
  const Case cases[] = {
      {"two items reaching 30 together are never both taken", make_items({10, 20}, {5, 7}), 7},
      {"the other way round", make_items({20, 10}, {7, 5}), 7},
      {"an item of exactly 30 never fits", make_items({30, 30}, {9, 9}), 0},
      {"everything fits", make_items({1, 2, 3}, {1, 2, 3}), 6},
      {"leaving out an early item pays", make_items({15, 10, 10, 9}, {10, 6, 6, 6}), 18},
      {"weightless items always go in", make_items({0, 29, 0}, {1, 2, 4}), 7},
      {"a missing tail reads as zeros", make_items({12, 0, 0}, {3, 0, 0}), 3},
      // Item 1 comes out only by being switched to left out; a negative value
      // in the trailing run is never left out on its own.
      {"negative values: the steps, not the best set", make_items({1, 1}, {-5, 3}), 0},
      {"a negative weight makes room", make_items({-10, 35}, {1, 2}), 3},
      // 9.9 + 0.2 - 9.9 leaves a little more than 0.2 behind, and with the
      // rounding of the running sum 0.2 + 9.9 + 19.9 then stays below 30.
      {"running sums keep their rounding", make_items({9.9, 0.2, 9.9, 19.9}, {5, 3, 9, 8}), 20},
  };
  for (const Case& c : cases) EXPECT_EQ(depth_first_search(c.items), c.best) << c.what;
}

TEST(KnapsackSearch, FindsTheBestSetForNonnegativeWholeNumbers) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    Items items;
    items.item_count = static_cast<i16>(2 + rng() % 11);
    for (int p = 1; p <= items.item_count; ++p) {
      items.weight[p] = static_cast<Real>(rng() % 4 == 0 ? 0 : rng() % 32);
      items.value[p] = static_cast<Real>(rng() % 5 == 0 ? 0 : rng() % 100);
    }
    ASSERT_EQ(depth_first_search(items), every_set_best(items)) << "round " << round;
  }
}

TEST(KnapsackSearch, SumsBeyondTheRealRangeStopWith205) {
  const Items cases[] = {
      make_items({1, 1}, {1.7e38, 1.7e38}),
      make_items({-1.7e38, -1.7e38}, {1, 1}),
      make_items({1, 1, 1}, {-1.7e38, -1.7e38, 1}),
  };
  for (const Items& items : cases) {
    try {
      depth_first_search(items);
      ADD_FAILURE() << "no stop";
    } catch (const RuntimeErrorStop& stop) {
      EXPECT_EQ(stop.code, 205);
    }
  }
  // Right at the top of the range is still fine.
  EXPECT_EQ(depth_first_search(make_items({1, 40}, {kRealMax, kRealMax})), kRealMax);
}

}  // namespace
}  // namespace etudes::knapsack
