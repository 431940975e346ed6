// A generated text for the word-length benchmarks: words of 1 to 30 bytes
// (ASCII and code page 866 letters, digits, punctuation) between mixed
// separators (mostly one blank; tabs, runs of blanks, CR LF and LF alone).
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace wordhist_bench {

class TextMaker {
 public:
  explicit TextMaker(std::uint32_t seed) : rng_(seed) {}
  // Appends words and separators to `text` until it holds at least `size`
  // bytes.
  void append(std::string& text, std::size_t size);

 private:
  std::mt19937 rng_;
};

}  // namespace wordhist_bench
