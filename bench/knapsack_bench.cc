// The knapsack result text through the exact engine on 100 items (goal:
// under 10 ms a run), on the inputs that cost it most: weights in cents or
// thousandths whose loads reach every weight below 30, values that are the
// weights (so no load is worse than a lighter one; with six and seven
// decimals a bitset over every load weight, once with the top unit out of
// reach), negative values (no dominance at all), negative weights (a wide
// range of load weights), values near the Real range (the range checked on
// coarse numbers, or on exact wide ones where a sum comes within 10^-15 of
// the top), and the step-by-step search itself on 25 items of weights 1 to 3
// for the record.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "common/real.h"
#include "knapsack/decimal.h"
#include "knapsack/exact.h"
#include "knapsack/knapsack.h"
#include "knapsack/search.h"

namespace {

using etudes::knapsack::ExactItems;
using etudes::knapsack::Items;

// A decimal token of `units` in units of 10^-places.
std::string token(long long units, int places) {
  const bool negative = units < 0;
  std::string digits = std::to_string(negative ? -units : units);
  if (digits.size() <= static_cast<std::size_t>(places)) {
    digits = std::string(static_cast<std::size_t>(places) + 1 - digits.size(), '0') + digits;
  }
  if (places > 0) digits.insert(digits.end() - places, '.');
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

struct Shape {
  long long w_low, w_high;  // weight range in units of 10^-places
  long long v_low, v_high;  // value range in cents; v_high 0: the value is the weight
  int places;
};

ExactItems items_of(const Shape& s, unsigned seed) {
  std::mt19937_64 rng(seed);
  ExactItems items;
  for (int i = 0; i < 100; ++i) {
    const long long w = s.w_low + static_cast<long long>(rng() % static_cast<unsigned long long>(s.w_high - s.w_low + 1));
    items.weight.push_back(etudes::knapsack::parse_decimal(token(w, s.places)));
    const long long v = s.v_high == 0 ? w : s.v_low + static_cast<long long>(rng() % static_cast<unsigned long long>(s.v_high - s.v_low + 1));
    items.value.push_back(etudes::knapsack::parse_decimal(token(v, s.v_high == 0 ? s.places : 2)));
  }
  return items;
}

// The result text, as the program asks for it.
void run_engine(benchmark::State& state, const ExactItems& items) {
  for (auto _ : state) benchmark::DoNotOptimize(etudes::knapsack::exact_best_text(items));
  if (!etudes::knapsack::exact_best_text(items)) state.SkipWithError("the engine gave way");
}

void BM_Exact(benchmark::State& state, Shape shape) { run_engine(state, items_of(shape, 1)); }

BENCHMARK_CAPTURE(BM_Exact, whole_1_to_29, Shape{1, 29, 0, 100000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, cents_1_to_20, Shape{100, 2000, 0, 100000, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, cents_value_is_weight, Shape{1, 1000, 0, 0, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, cents_negative_values, Shape{1, 1000, -100000, 100000, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, cents_negative_weights, Shape{-3000, 3000, 0, 100000, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, cents_both_negative, Shape{-3000, 3000, -100000, 100000, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, thousandths_value_is_weight, Shape{1, 10000, 0, 0, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, thousandths_negative_values, Shape{1, 10000, -100000, 100000, 3})->Unit(benchmark::kMicrosecond);
// Values equal to weights in millionths and ten-millionths: a bitset over
// every load weight (the lists would pass 100 MB).
BENCHMARK_CAPTURE(BM_Exact, millionths_value_is_weight, Shape{1, 1000000, 0, 0, 6})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Exact, ten_millionths_value_is_weight, Shape{1, 10000000, 0, 0, 7})->Unit(benchmark::kMicrosecond);

// Over the goal: the same with every weight but one a multiple of 3 units,
// so that the sums miss one residue: the top unit is never reached and no
// word of the bitset is ever full.
void BM_ExactTopUnitMissed(benchmark::State& state) {
  std::mt19937_64 rng(1);
  ExactItems items;
  for (int i = 0; i < 100; ++i) {
    const long long units = 3 * (static_cast<long long>(rng() % 10000000) / 3 + 1) + (i == 0 ? 1 : 0);
    items.weight.push_back(etudes::knapsack::parse_decimal(token(units, 7)));
  }
  items.value = items.weight;
  run_engine(state, items);
}
BENCHMARK(BM_ExactTopUnitMissed)->Unit(benchmark::kMicrosecond);

// Values near the Real range: on items that never fit (nothing to check);
// two on items that fit, one up and one down (no load can leave the range);
// ten of 2e37 on items of 3.5, of which eight fit at most (their sum could
// pass the top, but no visited load's does: checked on coarse numbers); and
// one that fits, as far below the top as the best load of the others is
// worth, so that many loads come within 10^-15 of the top and the check runs
// on exact 192-bit numbers.
enum class Near { kNeverFitting, kFitting, kCouldPass, kAtTheTop };

// The rest of the items: weights in units of 10^-places up to 10, values in
// cents, of both signs with `mixed` (the negative ones first, so that the
// largest value sum formed is that of a whole load).
ExactItems near_the_range(Near kind, int places = 2, bool mixed = false) {
  using etudes::knapsack::parse_decimal;
  long long ten = 10;
  for (int i = 0; i < places; ++i) ten *= 10;
  ExactItems items = items_of(Shape{1, ten, mixed ? -100000 : 0, 100000, places}, 2);
  if (mixed) {
    for (std::size_t i = 0; i < items.value.size(); ++i) items.value[i].negative = i < 50 && !items.value[i].digits.empty();
  }
  switch (kind) {
    case Near::kNeverFitting:
    case Near::kFitting:
      for (std::size_t i = 0; i < items.value.size(); i += kind == Near::kFitting ? 50 : 10) {
        items.weight[i] = parse_decimal(kind == Near::kFitting ? "1" : "40");
        items.value[i] = parse_decimal(i % 20 == 0 ? "-1.7e38" : "1.7e38");
      }
      break;
    case Near::kCouldPass:
      for (std::size_t i = 5; i < items.value.size(); i += 10) {
        items.weight[i] = parse_decimal("3.5");
        items.value[i] = parse_decimal("2e37");
      }
      break;
    case Near::kAtTheTop: {
      items.weight[0] = parse_decimal("1");
      items.value[0] = parse_decimal("0");
      const etudes::knapsack::ExactValue others = *etudes::knapsack::exact_best_value(items);
      const etudes::knapsack::ExactValue top = etudes::knapsack::exact_value_of(etudes::kRealMax);
      const etudes::knapsack::Wide cents = etudes::knapsack::Wide::from_digits(top.units.digits() + "00") - others.units;
      std::string digits = cents.digits();
      digits.insert(digits.end() - 2, '.');
      items.value[0] = parse_decimal(digits);
      break;
    }
  }
  return items;
}

void BM_ExactNearTheRealRange(benchmark::State& state, Near kind, int places, bool mixed) {
  run_engine(state, near_the_range(kind, places, mixed));
}
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, never_fitting, Near::kNeverFitting, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, fitting, Near::kFitting, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, could_pass, Near::kCouldPass, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, could_pass_mixed_signs, Near::kCouldPass, 2, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, could_pass_thousandths, Near::kCouldPass, 3, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, at_the_top, Near::kAtTheTop, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, at_the_top_mixed_signs, Near::kAtTheTop, 2, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, at_the_top_thousandths, Near::kAtTheTop, 3, false)->Unit(benchmark::kMicrosecond);
// Over the goal: values above about 10^33 of both signs on weights in
// thousandths, where neither dominance nor a 64-bit table applies.
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, could_pass_mixed_signs_thousandths, Near::kCouldPass, 3, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExactNearTheRealRange, at_the_top_mixed_signs_thousandths, Near::kAtTheTop, 3, true)
    ->Unit(benchmark::kMicrosecond);

// The whole result line, as the program computes it, for 99 x 0.1 and a 30.
void BM_ResultLineTenths(benchmark::State& state) {
  Items items;
  items.item_count = 100;
  ExactItems exact;
  for (int p = 1; p <= 100; ++p) {
    items.weight[static_cast<std::size_t>(p)] = p < 100 ? 0.1 : 30;
    items.value[static_cast<std::size_t>(p)] = 1;
    exact.weight.push_back(etudes::knapsack::parse_decimal(p < 100 ? "0.1" : "30"));
    exact.value.push_back(etudes::knapsack::parse_decimal("1"));
  }
  for (auto _ : state) benchmark::DoNotOptimize(etudes::knapsack::best_value_text(items, exact));
}
BENCHMARK(BM_ResultLineTenths)->Unit(benchmark::kMicrosecond);

void BM_DepthFirstSearch25Items(benchmark::State& state) {
  std::mt19937 rng(2);
  Items items;
  items.item_count = 25;
  for (int p = 1; p <= 25; ++p) {
    items.weight[static_cast<std::size_t>(p)] = 1 + rng() % 3;
    items.value[static_cast<std::size_t>(p)] = rng() % 1000 + (rng() % 2) * 0.5;
  }
  for (auto _ : state) benchmark::DoNotOptimize(etudes::knapsack::depth_first_search(items));
}
BENCHMARK(BM_DepthFirstSearch25Items)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
