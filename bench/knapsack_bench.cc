// The knapsack result through the exact engine for 100 items of whole weights
// 1 to 29 (goal: under 10 ms a run), and the depth-first search itself on 25
// items of weights 1 to 3 for the record.
#include <benchmark/benchmark.h>

#include <random>

#include "knapsack/exact.h"
#include "knapsack/knapsack.h"
#include "knapsack/search.h"

namespace {

using etudes::knapsack::Items;

Items random_items(int count, int max_weight, unsigned seed) {
  std::mt19937 rng(seed);
  Items items;
  items.item_count = static_cast<etudes::i16>(count);
  for (int p = 1; p <= count; ++p) {
    items.weight[p] = 1 + rng() % static_cast<unsigned>(max_weight);
    items.value[p] = rng() % 1000 + (rng() % 2) * 0.5;
  }
  return items;
}

void BM_ExactEngine100Items(benchmark::State& state) {
  const Items items = random_items(100, 29, 1);
  if (!etudes::knapsack::exact_engine_applies(items)) state.SkipWithError("exact engine does not apply");
  for (auto _ : state) benchmark::DoNotOptimize(etudes::knapsack::best_value(items));
}
BENCHMARK(BM_ExactEngine100Items)->Unit(benchmark::kMicrosecond);

void BM_DepthFirstSearch25Items(benchmark::State& state) {
  const Items items = random_items(25, 3, 2);
  for (auto _ : state) benchmark::DoNotOptimize(etudes::knapsack::depth_first_search(items));
}
BENCHMARK(BM_DepthFirstSearch25Items)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
