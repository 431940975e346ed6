// Word counting by length over a generated text in memory, next to a plain
// byte-at-a-time separator count over the same bytes. The end-to-end
// comparison with wc -w on a 1 GB file is wordhist.sh.
#include <benchmark/benchmark.h>

#include "wordhist/word_count.h"
#include "wordhist_text.h"

namespace {

const std::string& text() {
  static const std::string t = [] {
    std::string s;
    wordhist_bench::TextMaker(2).append(s, 64u << 20);
    return s;
  }();
  return t;
}

void BM_WordCounter(benchmark::State& state) {
  const std::string& t = text();
  const std::size_t piece = 1 << 16;  // as the file reader hands them out
  for (auto _ : state) {
    etudes::wordhist::WordCounter counter;
    for (std::size_t at = 0; at < t.size(); at += piece) counter.feed(std::string_view(t).substr(at, piece));
    benchmark::DoNotOptimize(counter.counts());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_WordCounter)->Unit(benchmark::kMillisecond);

void BM_PlainSeparatorLoop(benchmark::State& state) {
  const std::string& t = text();
  for (auto _ : state) {
    std::size_t separators = 0;
    for (char c : t) separators += etudes::wordhist::is_separator(static_cast<unsigned char>(c));
    benchmark::DoNotOptimize(separators);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_PlainSeparatorLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
