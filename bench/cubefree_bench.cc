// The repetition-free search for the longest length, 1000 digits. The goal:
// under 1 ms per search. The direct block comparisons at every step, for the
// record.
#include <benchmark/benchmark.h>

#include <memory>

#include "cubefree/cubefree.h"

namespace {

using etudes::i16;
using namespace etudes::cubefree;

void BM_Search(benchmark::State& state) {
  const auto length = static_cast<i16>(state.range(0));
  auto search = std::make_unique<SequenceSearch>();
  for (auto _ : state) {
    bool found = search->find(length);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(search->sequence().data());
  }
}
BENCHMARK(BM_Search)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SearchComparingBlocks(benchmark::State& state) {
  const auto length = static_cast<i16>(state.range(0));
  Sequence s{};
  for (auto _ : state) {
    bool found = find_sequence_comparing_blocks(length, s);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_SearchComparingBlocks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
