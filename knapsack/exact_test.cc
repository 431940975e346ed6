#include "knapsack/exact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/real.h"
#include "common/stop.h"
#include "knapsack/knapsack.h"

namespace etudes::knapsack {
namespace {

// The result line of a computation, or the stop it ended with.
template <typename Compute>
std::string outcome(Compute compute) {
  try {
    return compute();
  } catch (const RuntimeErrorStop& stop) {
    return "stop " + std::to_string(stop.code);
  }
}

std::string exact_outcome(const ExactItems& items) {
  return outcome([&] { return exact_result_text(*exact_best_value(items)); });
}

// The search's result written by the exact engine's rounding rule (the
// two differ in how a Real with more than 11 significant digits rounds).
std::string search_outcome(const Items& items) {
  return outcome([&] { return exact_result_text(exact_value_of(depth_first_search(items))); });
}

// Random items of the kinds that matter: whole numbers, halves and quarters,
// zeros, weights around 30 and sums that land on 30, negative weights and
// values, large values and values near the Real range.
class ItemMaker {
 public:
  explicit ItemMaker(unsigned seed) : rng_(seed) {}

  Items make(int max_count) {
    Items items;
    items.item_count = static_cast<i16>(2 + pick(max_count - 1));
    const int weight_kind = pick(6);
    const int value_kind = pick(6);
    for (int p = 1; p <= items.item_count; ++p) {
      items.weight[static_cast<std::size_t>(p)] = weight(weight_kind);
      items.value[static_cast<std::size_t>(p)] = value(value_kind);
    }
    return items;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  Real weight(int kind) {
    if (pick(6) == 0) return pick(2) ? 0.0 : -0.0;
    switch (kind) {
      case 0: return pick(32);                                // whole, some of 30 or more
      case 1: return pick(64) / 2.0;                          // halves
      case 2: return std::array<Real, 6>{10, 20, 15, 29.5, 0.5, 14.75}[static_cast<std::size_t>(pick(6))];
      case 3: return pick(4) == 0 ? std::ldexp(1.0, 40) : pick(120) / 4.0;  // quarters, far too heavy ones
      case 4: return pick(80) / 2.0 - 20;                     // negative ones too
      default: return pick(3) == 0 ? -std::ldexp(1.0, 126) : pick(60);  // near the Real range
    }
  }

  Real value(int kind) {
    if (pick(6) == 0) return 0;
    switch (kind) {
      case 0: return pick(100);
      case 1: return pick(2000) / 2.0;
      case 2: return pick(1000) * 1e12;                       // large but exact
      case 3: return std::ldexp(1.0, 125) * (1 + pick(3));    // near the Real range
      case 4: return pick(200) / 4.0 - 25;                    // negative ones too
      default: return -std::ldexp(1.0, 125) * (1 + pick(3));
    }
  }

  std::mt19937 rng_;
};

TEST(KnapsackExact, AgreesWithTheSearchWhereItsSumsAreExact) {
  ItemMaker maker(11);
  int overflows = 0, negatives = 0;
  for (int round = 0; round < 10000; ++round) {
    const Items items = maker.make(14);
    if (!search_sums_exact(items)) continue;
    const std::string exact = exact_outcome(exact_items_of(items));
    ASSERT_EQ(exact, search_outcome(items)) << "round " << round;
    overflows += exact == "stop 205";
    negatives += std::any_of(items.value.begin(), items.value.end(), [](Real v) { return v < 0; });
  }
  // The Real range check and the negative numbers were exercised.
  EXPECT_GT(overflows, 100);
  EXPECT_GT(negatives, 1000);
}

// The search's steps carried out on whole numbers (the numbers of a case in
// a unit of their own), so every sum is exact: fill, record, backtrack. Each
// sum formed goes through `formed` (which may throw to stop).
template <typename Num, typename Formed>
Num stepwise_best(const std::vector<Num>& w, const std::vector<Num>& v, Num capacity, Formed formed) {
  const int n = static_cast<int>(w.size());
  std::vector<int> out(static_cast<std::size_t>(n), 0);
  Num load_w{0}, load_v{0}, best{0};
  int start = 0;
  for (;;) {
    for (int p = start; p < n; ++p) {
      const auto i = static_cast<std::size_t>(p);
      out[i] = !(formed(load_w + w[i]) < capacity);
      if (!out[i]) load_w = load_w + w[i], load_v = formed(load_v + v[i]);
    }
    best = std::max(best, load_v);
    int p = n - 1;
    for (; p >= 1; --p) {
      const auto i = static_cast<std::size_t>(p);
      if (!out[i]) {
        load_w = load_w - w[i], load_v = formed(load_v - v[i]);
      } else if (!out[i - 1]) {
        load_w = formed(load_w - w[i - 1]), load_v = formed(load_v - v[i - 1]);
        out[i - 1] = 1;
        start = p;
        break;
      }
    }
    if (p < 1) return best;
  }
}

std::int64_t stepwise_best(const std::vector<std::int64_t>& w, const std::vector<std::int64_t>& v,
                           std::int64_t capacity) {
  return stepwise_best(w, v, capacity, [](std::int64_t sum) { return sum; });
}

// The best value of a set of nonnegative whole weights and values lighter than
// the capacity, by a table over every weight below it.
std::int64_t table_best(const std::vector<std::int64_t>& w, const std::vector<std::int64_t>& v,
                        std::int64_t capacity) {
  std::vector<std::int64_t> best(static_cast<std::size_t>(capacity), 0);  // by weight at most c
  for (std::size_t i = 0; i < w.size(); ++i) {
    for (std::int64_t c = capacity - 1; c >= w[i]; --c) {
      const auto k = static_cast<std::size_t>(c);
      best[k] = std::max(best[k], best[k - static_cast<std::size_t>(w[i])] + v[i]);
    }
  }
  return best.back();
}

// A case in whole units: weights in units of 10^-weight_places, values in
// cents. The tokens are these numbers written out in decimal.
struct UnitCase {
  const char* what;
  int weight_places;
  std::vector<std::int64_t> w, v;
};

std::string decimal_token(std::int64_t units, int places) {
  const bool negative = units < 0;
  std::string digits = std::to_string(negative ? -units : units);
  if (digits.size() <= static_cast<std::size_t>(places)) {
    digits = std::string(static_cast<std::size_t>(places) + 1 - digits.size(), '0') + digits;
  }
  if (places > 0) digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

std::string cents_text(std::int64_t cents) {
  std::string text = decimal_token(cents, 2);
  return std::string(text.size() < 8 ? 8 - text.size() : 0, ' ') + text;
}

ExactItems tokens_of(const UnitCase& c) {
  ExactItems items;
  for (std::int64_t w : c.w) items.weight.push_back(parse_decimal(decimal_token(w, c.weight_places)));
  for (std::int64_t v : c.v) items.value.push_back(parse_decimal(decimal_token(v, 2)));
  return items;
}

std::int64_t capacity_units(int places) {
  std::int64_t c = 30;
  for (int i = 0; i < places; ++i) c *= 10;
  return c;
}

std::vector<std::int64_t> random_units(std::mt19937& rng, int count, std::int64_t low, std::int64_t high) {
  std::vector<std::int64_t> out;
  for (int i = 0; i < count; ++i) out.push_back(low + static_cast<std::int64_t>(rng() % static_cast<unsigned>(high - low + 1)));
  return out;
}

// Inputs that the search could not finish or whose double sums drift.
TEST(KnapsackExact, InputsBeyondTheSearchMatchATableOverEveryWeight) {
  std::mt19937 rng(3);
  std::vector<std::int64_t> tenths(99, 1);
  tenths.push_back(300);
  std::vector<std::int64_t> tenths_then_201 = tenths;
  tenths_then_201.back() = 201;
  std::vector<std::int64_t> values_99_and_1(99, 100);
  values_99_and_1.push_back(5000);
  const UnitCase cases[] = {
      {"99 x 0.1 and one of 30", 1, tenths, values_99_and_1},
      {"99 x 0.1 and one of 20.1: 9.9 + 20.1 is 30", 1, tenths_then_201, values_99_and_1},
      {"weights in sevens of cents (30 is none)", 2, random_units(rng, 100, 1, 400), random_units(rng, 100, 0, 9000)},
      {"weights in sixes of cents (30 is one)", 2, random_units(rng, 100, 1, 500), random_units(rng, 100, 0, 9000)},
      {"0.1 steps", 1, random_units(rng, 100, 1, 40), random_units(rng, 100, 0, 9000)},
      {"prices in cents", 2, random_units(rng, 100, 100, 2000), random_units(rng, 100, 0, 100000)},
      {"60 items of 1 to 10 in cents", 2, random_units(rng, 60, 100, 1000), random_units(rng, 60, 100, 1000)},
      {"weights and values alike", 2, random_units(rng, 100, 1, 3000), {}},
      {"zeros and weights of 30 and more", 2, random_units(rng, 100, 0, 1), random_units(rng, 100, 0, 3)},
      {"weights far beyond 30 among cents", 2, random_units(rng, 100, 1, 2000), random_units(rng, 100, 0, 1000)},
      {"thousandths", 3, random_units(rng, 100, 1, 9000), random_units(rng, 100, 0, 1000)},
  };
  for (UnitCase c : cases) {
    if (c.v.empty()) c.v = c.w;
    if (std::string(c.what).starts_with("zeros")) {
      for (std::size_t i = 0; i < c.w.size(); i += 3) c.w[i] = 3000 + static_cast<std::int64_t>(i);
    }
    if (std::string(c.what).starts_with("weights in s")) {
      for (std::int64_t& w : c.w) w *= std::string(c.what).starts_with("weights in sevens") ? 7 : 6;
    }
    if (std::string(c.what).starts_with("weights far")) {
      for (std::size_t i = 0; i < c.w.size(); i += 7) c.w[i] = std::int64_t{1} << (40 + i % 20);
    }
    const std::int64_t expected = table_best(c.w, c.v, capacity_units(c.weight_places));
    EXPECT_EQ(exact_outcome(tokens_of(c)), cents_text(expected)) << c.what;
  }
}

TEST(KnapsackExact, NegativeAndZeroNumbersFollowTheSteps) {
  std::mt19937 rng(8);
  struct Kind {
    const char* what;
    std::int64_t w_low, w_high, v_low, v_high;
  };
  const Kind kinds[] = {
      {"negative weights", -150, 200, 0, 500},
      {"negative values", 0, 200, -500, 500},
      {"both negative", -300, 300, -500, 500},
      {"mostly zeros", 0, 1, -1, 1},
      {"large negative weights", -3000, 2000, -100, 900},
  };
  for (const Kind& k : kinds) {
    for (int round = 0; round < 60; ++round) {
      const int n = 2 + static_cast<int>(rng() % 15);
      const UnitCase c{k.what, 1, random_units(rng, n, k.w_low, k.w_high), random_units(rng, n, k.v_low, k.v_high)};
      const std::int64_t expected = stepwise_best(c.w, c.v, capacity_units(1));
      ASSERT_EQ(exact_outcome(tokens_of(c)), cents_text(expected)) << k.what << " round " << round;
    }
  }
}

TEST(KnapsackExact, UnitsOfTwoToTheMinus16) {
  // Dyadic, so the search's sums are exact too: all three must agree.
  std::mt19937 rng(4);
  for (int round = 0; round < 20; ++round) {
    const int n = 2 + static_cast<int>(rng() % 17);
    Items items;
    items.item_count = static_cast<i16>(n);
    std::vector<std::int64_t> w, v;
    for (int p = 1; p <= n; ++p) {
      w.push_back(static_cast<std::int64_t>(rng() % (8 << 16)) - (1 << 16));
      v.push_back(static_cast<std::int64_t>(rng() % 1000) - 100);
      items.weight[static_cast<std::size_t>(p)] = std::ldexp(static_cast<double>(w.back()), -16);
      items.value[static_cast<std::size_t>(p)] = static_cast<double>(v.back()) / 4;
    }
    const std::int64_t expected = stepwise_best(w, v, 30 << 16);
    const std::string text = exact_outcome(exact_items_of(items));
    EXPECT_EQ(text, result_text(static_cast<double>(expected) / 4)) << "round " << round;
    EXPECT_EQ(text, search_outcome(items)) << "round " << round;
  }
  // 100 items of one to 1000 units: a table over 30 * 2^16 weights.
  std::vector<std::int64_t> w = random_units(rng, 100, 1, 1000 << 4), v = random_units(rng, 100, 0, 10000);
  ExactItems items;
  for (std::size_t i = 0; i < 100; ++i) {
    items.weight.push_back(exact_decimal(std::ldexp(static_cast<double>(w[i]), -16)));
    items.value.push_back(parse_decimal(decimal_token(v[i], 2)));
  }
  EXPECT_EQ(exact_outcome(items), cents_text(table_best(w, v, 30 << 16)));
}

TEST(KnapsackExact, SumsBeyondTheRealRange) {
  struct Case {
    const char* what;
    std::vector<const char*> w, v;
    const char* outcome;
  };
  const Case cases[] = {
      {"two values that go together", {"1", "1"}, {"1.7e38", "1.7e38"}, "stop 205"},
      {"two values that never go together", {"20", "20"}, {"1.7e38", "1.7e38"},
       "170000000000000000000000000000000000000.00"},
      {"a weight sum, though nothing fits", {"-1.7e38", "-1.7e38"}, {"1", "1"}, "stop 205"},
      {"a falling value sum", {"1", "1", "1"}, {"-1.7e38", "-1.7e38", "1"}, "stop 205"},
      // The exact top of the range is no overflow, a hair above it is.
      {"up to the top", {"1", "1"}, {"170141183460314489226776631181521715199.99", "0.01"},
       "170141183460000000000000000000000000000.00"},
      {"beyond the top", {"1", "1"}, {"170141183460314489226776631181521715199.99", "0.02"}, "stop 205"},
      // The test sum of an item that does not fit is formed too.
      {"the test sum of a heavy item", {"29", "170141183460314489226776631181521715172"}, {"1", "1"}, "stop 205"},
      {"down to the bottom", {"1", "1"}, {"-170141183460314489226776631181521715199.99", "-0.01"}, "    0.00"},
      {"below the bottom", {"1", "1"}, {"-170141183460314489226776631181521715199.99", "-0.02"}, "stop 205"},
      // Their sum could pass the top, but at most eight fit.
      {"ten large values, eight in a load", {"3.5", "3.5", "3.5", "3.5", "3.5", "3.5", "3.5", "3.5", "3.5", "3.5"},
       {"2e37", "2e37", "2e37", "2e37", "2e37", "2e37", "2e37", "2e37", "2e37", "2e37"},
       "160000000000000000000000000000000000000.00"},
      {"fine parts on large values", {"1", "2", "40"}, {"1e37", "0.000001", "1e38"},
       "10000000000000000000000000000000000000.00"},
      {"places far below the point", {"0", "4.40444444440444444460000000000000000123e-28"},
       {"1e-130", "170141183460314489226776631181521715199.5"}, "170141183460000000000000000000000000000.00"},
  };
  for (const Case& c : cases) {
    ExactItems items;
    for (const char* t : c.w) items.weight.push_back(parse_decimal(t));
    for (const char* t : c.v) items.value.push_back(parse_decimal(t));
    EXPECT_EQ(exact_outcome(items), c.outcome) << c.what;
  }
}

// Values near the top and the bottom of the Real range in cents, some a few
// cents from it, checked against the steps carried out on wide numbers with
// every sum formed held to the range.
TEST(KnapsackExact, SumsNearTheEdgesOfTheRealRangeFollowTheSteps) {
  struct Beyond {};
  const Wide top = Wide::from_digits(exact_value_of(kRealMax).units.digits() + "00");  // in cents
  std::mt19937 rng(9);
  // The top or half the top, less some cents.
  auto below_top = [&](int parts, std::int64_t cents) { return (parts == 1 ? top : top.shifted_down(1)) - Wide(cents); };
  int stops = 0, results = 0;
  for (int round = 0; round < 400; ++round) {
    const int n = 2 + static_cast<int>(rng() % 11);
    std::vector<Wide> w, v;
    for (int i = 0; i < n; ++i) {
      w.push_back(Wide(static_cast<std::int64_t>(rng() % 1600)));
      const std::int64_t cents = static_cast<std::int64_t>(rng() % 300);
      switch (rng() % 5) {
        case 0: v.push_back(below_top(1, cents)); break;
        case 1: v.push_back(below_top(2, cents)); break;
        case 2: v.push_back(-below_top(1 + static_cast<int>(rng() % 2), cents)); break;
        default: v.push_back(Wide(cents - 150)); break;
      }
    }
    std::string expected;
    try {
      const Wide best = stepwise_best(w, v, Wide(3000), [&](const Wide& sum) {
        if (top < sum || sum < -top) throw Beyond{};
        return sum;
      });
      expected = exact_result_text({best, 2});
      ++results;
    } catch (const Beyond&) {
      expected = "stop 205";
      ++stops;
    }
    ExactItems items;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      items.weight.push_back(parse_decimal(w[k].digits() + "e-2"));
      items.value.push_back(parse_decimal((v[k].negative() ? "-" : "") + v[k].digits() + "e-2"));
    }
    ASSERT_EQ(exact_outcome(items), expected) << "round " << round;
  }
  EXPECT_GT(stops, 50);
  EXPECT_GT(results, 50);
}

// Values above 10^33 of both signs: the text comes from a table of doubles
// where its bound settles it, else from the exact engine; either way it is
// the text of the exact best that the steps on wide numbers give.
TEST(KnapsackExact, WideValuesOfBothSignsGiveTheTextOfTheExactBest) {
  auto token = [](const Wide& cents) { return parse_decimal((cents.negative() ? "-" : "") + cents.digits() + "e-2"); };
  auto items_of = [&](const std::vector<std::int64_t>& w, const std::vector<Wide>& v) {
    ExactItems items;
    for (const std::int64_t units : w) items.weight.push_back(parse_decimal(decimal_token(units, 2)));
    for (const Wide& cents : v) items.value.push_back(token(cents));
    return items;
  };
  auto expected_text = [](const std::vector<std::int64_t>& w, const std::vector<Wide>& v) {
    std::vector<Wide> wide_w;
    for (const std::int64_t units : w) wide_w.push_back(Wide(units));
    return exact_result_text({stepwise_best(wide_w, v, Wide(3000), [](const Wide& sum) { return sum; }), 2});
  };
  std::mt19937 rng(13);
  const Wide large = Wide::from_digits("10000000000000000000000000000000000000");  // 10^35 in cents
  for (int round = 0; round < 300; ++round) {
    const int n = 2 + static_cast<int>(rng() % 13);
    std::vector<std::int64_t> w = random_units(rng, n, round % 3 == 0 ? -800 : 0, 1600);
    std::vector<Wide> v;
    for (int i = 0; i < n; ++i) {
      Wide cents(static_cast<std::int64_t>(rng() % 200000) - 100000);
      for (std::uint32_t k = rng() % 4; k-- > 0;) cents += large;
      v.push_back(i == 0 ? -large - large : rng() % 2 == 0 ? cents : -cents);
    }
    const ExactItems items = items_of(w, v);
    const std::string expected = expected_text(w, v);
    ASSERT_EQ(exact_best_text(items), expected) << "round " << round;
    ASSERT_EQ(exact_result_text(*exact_best_value(items)), expected) << "round " << round;
  }
  // A best value on the boundary where the text rounds up, and a cent below
  // it: far closer than the doubles can tell.
  const Wide boundary = Wide::from_digits("123456789015000000000000000000000000");
  const std::vector<std::int64_t> w = {100, 100, 2900};
  const Wide cent(1);
  for (const auto& [v, text] : std::vector<std::pair<std::vector<Wide>, std::string>>{
           {{boundary, -cent, -large - large}, "1234567890200000000000000000000000.00"},
           {{boundary - cent, cent, -large - large}, "1234567890200000000000000000000000.00"},
           {{boundary - cent, -cent, -large - large}, "1234567890100000000000000000000000.00"},
           {{boundary - cent - cent, cent, -large - large}, "1234567890100000000000000000000000.00"}}) {
    EXPECT_EQ(expected_text(w, v), text);
    EXPECT_EQ(exact_best_text(items_of(w, v)), text);
  }
}

// Values equal to weights with six decimals: lists of millions of load
// weights before, one bitset over the weights now.
TEST(KnapsackExact, ValuesEqualToWeightsWithSixDecimals) {
  std::mt19937 rng(12);
  auto millionths = [](std::int64_t units) { return parse_decimal(std::to_string(units) + "e-6"); };
  // Few items: every subset tried.
  for (int round = 0; round < 10; ++round) {
    std::vector<std::int64_t> w = random_units(rng, 16, 0, 8000000);
    std::int64_t best = 0;
    for (std::uint32_t set = 0; set < (1u << w.size()); ++set) {
      std::int64_t sum = 0;
      for (std::size_t i = 0; i < w.size(); ++i) sum += (set >> i & 1) != 0 ? w[i] : 0;
      if (sum < 30000000) best = std::max(best, sum);
    }
    ExactItems items;
    for (std::int64_t units : w) items.weight.push_back(millionths(units));
    items.value = items.weight;
    const auto result = exact_best_value(items);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->units, Wide(best)) << "round " << round;
    EXPECT_EQ(result->places, 6);
  }
  // 100 items, of which three make 29.999999.
  ExactItems items;
  for (std::int64_t units : random_units(rng, 97, 1, 999999)) items.weight.push_back(millionths(units));
  for (const char* t : {"10", "9.999999", "10"}) items.weight.push_back(parse_decimal(t));
  items.value = items.weight;
  EXPECT_EQ(exact_outcome(items), "   30.00");
  ASSERT_TRUE(exact_best_value(items).has_value());
  EXPECT_EQ(exact_best_value(items)->units, Wide(29999999));
}

TEST(KnapsackExact, ExactValuesOfRealsReachTheirFinestPlaces) {
  // A Real near 10^-28 has 170 decimal places, the top of the range in that
  // unit over 200 digits.
  Items items;
  items.item_count = 2;
  items.weight[2] = 4.4044444444044444446e-28;
  items.value[1] = 3;
  items.value[2] = 1410444444441;
  EXPECT_EQ(exact_outcome(exact_items_of(items)), search_outcome(items));
}

TEST(KnapsackExact, GivesWayToTheSearchBeyondItsStateLimit) {
  Items items;
  items.item_count = 12;
  for (int p = 1; p <= 12; ++p) {
    items.weight[static_cast<std::size_t>(p)] = std::ldexp(1.0, p - 8);  // every set a weight of its own
    items.value[static_cast<std::size_t>(p)] = 3 * items.weight[static_cast<std::size_t>(p)];
  }
  const ExactItems exact = exact_items_of(items);
  EXPECT_FALSE(exact_best_value(exact, 16).has_value());
  ASSERT_TRUE(exact_best_value(exact).has_value());
  EXPECT_EQ(best_value_text(items, exact), result_text(depth_first_search(items)));
}

}  // namespace
}  // namespace etudes::knapsack
