// Line and token reading throughput next to a plain memchr line split over
// the same bytes. The goal: line reading within 2x of the plain split.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "common/byte_io.h"
#include "common/text_input.h"

namespace {

// The text is built on the first call and then shared, so its cost can fall into the first timing
// run that asks for it. The seed is fixed, and lines hold 0 to 119 letters, so a CR or LF occurs
// only as a line end.
const std::string& text_of_lines() {
  static const std::string text = [] {
    std::mt19937 rng(1);
    std::string t;
    while (t.size() < (64u << 20)) {
      std::size_t len = rng() % 120;
      for (std::size_t i = 0; i < len; ++i) t.push_back(static_cast<char>('a' + rng() % 26));
      t += "\r\n";
    }
    return t;
  }();
  return text;
}

// Numbers run from -100000 to 99999. About one separator in eight is CR LF, the others single
// blanks.
const std::string& text_of_numbers() {
  static const std::string text = [] {
    std::mt19937 rng(2);
    std::string t;
    while (t.size() < (16u << 20)) t += std::to_string(static_cast<int>(rng() % 200000) - 100000) + (rng() % 8 ? " " : "\r\n");
    return t;
  }();
  return text;
}

// A source that hands out a block of the text at a time, as a file would.
class BlockSource : public etudes::ByteSource {
 public:
  explicit BlockSource(const std::string& text) : text_(text) {}
  std::size_t read(char* buf, std::size_t n) override {
    // At the end of the text k is 0, and that return value is what stops a reading loop.
    std::size_t k = std::min(n, text_.size() - pos_);
    std::memcpy(buf, text_.data() + pos_, k);
    pos_ += k;
    return k;
  }

 private:
  // Only a reference is kept, so the text must outlive the source; the static texts above do.
  const std::string& text_;
  std::size_t pos_ = 0;
};

void BM_PlainMemchrSplit(benchmark::State& state) {
  const std::string& text = text_of_lines();
  std::unique_ptr<char[]> buf(new char[etudes::TextInput::kBlock]);
  for (auto _ : state) {
    // A fresh source per iteration starts again at the first byte.
    BlockSource src(text);
    std::size_t lines = 0, bytes = 0;
    std::string line;
    std::size_t got;
    while ((got = src.read(buf.get(), etudes::TextInput::kBlock)) > 0) {
      const char* p = buf.get();
      const char* end = p + got;
      while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        // With no CR left in the block, its remainder counts as a line of its own, since nothing
        // is carried into the next block.
        const char* stop = cr ? cr : end;
        // Copying the bytes out gives the split the same kind of work as a reader that fills a
        // string.
        line.assign(p, stop);
        bytes += line.size();
        ++lines;
        p = cr ? cr + 1 : end;
        // The bound comes first because a CR may be the last byte read.
        if (p < end && *p == '\n') ++p;
      }
    }
    benchmark::DoNotOptimize(lines + bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainMemchrSplit)->Unit(benchmark::kMillisecond);

void BM_LineReading(benchmark::State& state) {
  const std::string& text = text_of_lines();
  for (auto _ : state) {
    etudes::TextInput in(std::make_unique<BlockSource>(text));
    std::size_t lines = 0, bytes = 0;
    std::string line;
    while (!in.at_end()) {
      // Generated lines stay below 120 bytes, so the capacity of 255 never comes into play.
      in.read_line_into(&line, 255, true);
      bytes += line.size();
      ++lines;
    }
    benchmark::DoNotOptimize(lines + bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LineReading)->Unit(benchmark::kMillisecond);

void BM_IntTokenReading(benchmark::State& state) {
  const std::string& text = text_of_numbers();
  for (auto _ : state) {
    etudes::TextInput in(std::make_unique<BlockSource>(text));
    // The text holds over a million numbers of up to six digits, so their sum may need more than
    // 32 bits.
    long long sum = 0;
    while (!in.at_end()) sum += in.read_int();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IntTokenReading)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
