#include "knapsack/exact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "common/stop.h"
#include "knapsack/knapsack.h"

namespace etudes::knapsack {
namespace {

// The result line of a computation, or the stop it ended with.
template <typename Compute>
std::string outcome(Compute compute) {
  try {
    return result_text(compute());
  } catch (const RuntimeErrorStop& stop) {
    return "stop " + std::to_string(stop.code);
  }
}

// Random items of the kinds that matter: whole numbers, halves and quarters,
// zeros, weights around 30 and sums that land on 30, large values.
class ItemMaker {
 public:
  explicit ItemMaker(unsigned seed) : rng_(seed) {}

  Items make(int max_count) {
    Items items;
    items.item_count = static_cast<i16>(2 + pick(max_count - 1));
    const int weight_kind = pick(4);
    const int value_kind = pick(4);
    for (int p = 1; p <= items.item_count; ++p) {
      items.weight[p] = weight(weight_kind);
      items.value[p] = value(value_kind);
    }
    return items;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  Real weight(int kind) {
    if (pick(6) == 0) return 0;
    switch (kind) {
      case 0: return pick(32);                                // whole, some of 30 or more
      case 1: return pick(64) / 2.0;                          // halves
      case 2: return std::array<Real, 6>{10, 20, 15, 29.5, 0.5, 14.75}[static_cast<std::size_t>(pick(6))];
      default: return pick(4) == 0 ? 1e30 : pick(120) / 4.0;  // quarters, far too heavy ones
    }
  }

  Real value(int kind) {
    if (pick(6) == 0) return 0;
    switch (kind) {
      case 0: return pick(100);
      case 1: return pick(2000) / 2.0;
      case 2: return pick(1000) * 1e12;                       // large but exact
      default: return std::ldexp(1.0, 125) * (1 + pick(3));   // near the Real range
    }
  }

  std::mt19937 rng_;
};

TEST(KnapsackExact, AgreesWithTheSearchWhereItApplies) {
  ItemMaker maker(11);
  int overflows = 0;
  for (int round = 0; round < 5000; ++round) {
    const Items items = maker.make(14);
    ASSERT_TRUE(exact_engine_applies(items)) << "round " << round;
    const std::string exact = outcome([&] { return *exact_best_value(items); });
    const std::string search = outcome([&] { return depth_first_search(items); });
    ASSERT_EQ(exact, search) << "round " << round;
    overflows += exact == "stop 205";
  }
  EXPECT_GT(overflows, 50);  // the Real range check was exercised too
}

TEST(KnapsackExact, AppliesOnlyWhereTheSearchSumsAreExact) {
  struct Case {
    const char* what;
    std::array<Real, 3> weight;
    std::array<Real, 3> value;
    bool applies;
  };
  const Case cases[] = {
      {"whole numbers", {1, 2, 3}, {4, 5, 6}, true},
      {"halves and quarters", {0.5, 0.25, 29.75}, {1.5, 0.25, 7}, true},
      {"negative zero counts as zero", {-0.0, 1, 2}, {-0.0, 1, 2}, true},
      {"a negative weight", {-1, 2, 3}, {1, 1, 1}, false},
      {"a negative value", {1, 2, 3}, {1, -1, 1}, false},
      {"decimals that are not exact in binary", {29.9, 0.1, 1}, {1, 1, 1}, false},
      {"values too fine for their size", {1, 2, 3}, {1e20, 0.1, 1}, false},
      // 30.1 counted in the unit of its lowest bit would take the total of
      // 29 + 28 + 30.1 beyond 2^53 units; it never enters a load.
      {"too heavy items with fine weights do not count", {29, 28, 30.1}, {1, 1, 1}, true},
      {"nor do their values", {1, 30, 100.5}, {1, 0.1, 1e30}, true},
  };
  for (const Case& c : cases) {
    Items items;
    items.item_count = 3;
    for (int p = 1; p <= 3; ++p) {
      items.weight[p] = c.weight[static_cast<std::size_t>(p - 1)];
      items.value[p] = c.value[static_cast<std::size_t>(p - 1)];
    }
    EXPECT_EQ(exact_engine_applies(items), c.applies) << c.what;
    EXPECT_EQ(exact_best_value(items).has_value(), c.applies) << c.what;
  }
}

// The best value over whole-number weights by a plain table over the weights
// 0 to 29: an independent check of the engine at full size.
Real table_best(const Items& items) {
  std::array<Real, 30> best{};  // best[c]: largest value of weight at most c
  for (int p = 1; p <= items.item_count; ++p) {
    const int w = static_cast<int>(items.weight[p]);
    for (int c = 29; c >= w; --c) best[c] = std::max(best[c], best[c - w] + items.value[p]);
  }
  return best[29];
}

TEST(KnapsackExact, HundredItemsMatchAPlainTable) {
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    Items items;
    items.item_count = 100;
    for (int p = 1; p <= 100; ++p) {
      items.weight[p] = 1 + rng() % 29;
      items.value[p] = rng() % 1000;
    }
    ASSERT_EQ(*exact_best_value(items), table_best(items)) << "round " << round;
  }
}

TEST(KnapsackExact, GivesWayToTheSearchWhenItsListGrowsTooLong) {
  Items items;
  items.item_count = 12;
  for (int p = 1; p <= 12; ++p) {
    items.weight[p] = std::ldexp(1.0, p - 8);  // every set a weight of its own
    items.value[p] = items.weight[p];
  }
  EXPECT_FALSE(exact_best_value(items, 16).has_value());
  ASSERT_TRUE(exact_best_value(items).has_value());
  EXPECT_EQ(*exact_best_value(items), depth_first_search(items));
  EXPECT_EQ(best_value(items), depth_first_search(items));
}

}  // namespace
}  // namespace etudes::knapsack
