// Generated texts for the word-length benchmarks.
//
// TextMaker: words of 1 to 30 bytes (ASCII and code page 866 letters,
// digits, punctuation) between mixed separators (mostly one blank; tabs, runs
// of blanks, CR LF and LF alone).
//
// ProseMaker: English-like prose, common words in the proportions of their
// use (so that words of three letters lead, as in English text), sentences
// with commas and full stops, lines of about 70 characters ended by CR LF.
// Its chart is about as large as the text itself.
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

class ProseMaker {
 public:
  explicit ProseMaker(std::uint32_t seed) : rng_(seed) {}
  // Appends sentences to `text` until it holds at least `size` bytes.
  void append(std::string& text, std::size_t size);

 private:
  std::mt19937 rng_;
  std::size_t line_length_ = 0;
  bool sentence_start_ = true;
};

}  // namespace wordhist_bench
