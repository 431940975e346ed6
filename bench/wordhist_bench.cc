// Word counting by length over a generated text in memory, at each vector
// level the processor runs and on helper threads, next to the limit it is
// measured against: a count of the separators with SSE2 over the same bytes. The end-to-end
// comparisons on files (2 GB, and prose whose chart is as large as the text)
// are in wordhist.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "common/simd.h"
#include "wordhist/parallel_count.h"
#include "wordhist/word_count.h"
#include "wordhist_limits.h"
#include "wordhist_text.h"

namespace {

// 64 MB of generated words (kind 0) or of English-like prose (kind 1).
const std::string& text(int kind = 0) {
  static const std::string words = [] {
    std::string s;
    wordhist_bench::TextMaker(2).append(s, 64u << 20);
    return s;
  }();
  static const std::string prose = [] {
    std::string s;
    wordhist_bench::ProseMaker(2).append(s, 64u << 20);
    return s;
  }();
  return kind == 0 ? words : prose;
}

void BM_WordCounter(benchmark::State& state) {
  const auto level = static_cast<etudes::Simd>(state.range(0));
  if (!etudes::simd_available(level)) {
    state.SkipWithError("not on this processor");
    return;
  }
  const std::string& t = text(static_cast<int>(state.range(1)));
  const std::size_t piece = 1 << 18;  // as the file reader hands them out
  for (auto _ : state) {
    etudes::wordhist::WordCounter counter;
    for (std::size_t at = 0; at < t.size(); at += piece) counter.feed(std::string_view(t).substr(at, piece), level);
    benchmark::DoNotOptimize(counter.counts());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
// Arguments: 0 plain bytes, 1 SSE2, 2 AVX2; 0 generated words, 1 prose.
BENCHMARK(BM_WordCounter)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The text copied block by block (as wordhist reads it) and counted on the
// caller and 0 to 3 helper threads.
void BM_ParallelCount(benchmark::State& state) {
  const std::string& t = text(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::size_t at = 0;
    auto read = [&](char* buf, std::size_t n, bool* last) {
      n = std::min(n, t.size() - at);
      std::memcpy(buf, t.data() + at, n);
      at += n;
      *last = at == t.size();
      return n;
    };
    benchmark::DoNotOptimize(etudes::wordhist::count_in_parallel(read, static_cast<int>(state.range(0))));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_ParallelCount)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sse2SeparatorCount(benchmark::State& state) {
  const std::string& t = text(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(wordhist_bench::count_separators_sse2(t.data(), t.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_Sse2SeparatorCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
