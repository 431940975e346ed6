// Counting the words of a text by their length in bytes. A separator is one
// of the bytes 9 (tab), 10 (LF), 13 (CR) and 32 (blank); every other byte is
// a word character. A word is counted when the separator after it arrives, so
// a word still open at the end of the text is not counted. Words longer than
// 25 bytes are counted nowhere, however long they are.
//
// The separators are found 64 bytes at a time with AVX2 where the processor
// has it, SSE2 otherwise (plain byte tests on other machines); every level
// gives the same counts.
//
// Counters are 64 bits wide, so counts stay true on texts of any size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/simd.h"

namespace etudes::wordhist {

constexpr int kLongestCounted = 25;

// counts[L] is the number of words of length L, for L from 1 to 25; counts[0]
// is unused and 0.
using LengthCounts = std::array<std::uint64_t, kLongestCounted + 1>;

constexpr bool is_separator(unsigned char byte) { return byte == 9 || byte == 10 || byte == 13 || byte == 32; }

class WordCounter {
 public:
  // Counts the words of the next bytes of the text (any split of a text into
  // pieces gives the same counts), with the vector instructions of `level`.
  void feed(std::string_view bytes, Simd level = best_simd());
  LengthCounts counts() const;
  // Adds what `next` counted, as though its bytes had been fed to this
  // counter after this counter's own: the word open at the end of these bytes
  // and the one before the first separator of `next` are one word.
  void append(const WordCounter& next);

  // For the kernels: tallies the words closed by the separators at `places`
  // (in order, relative to the start of a stretch of `span` bytes; places[-1]
  // is room for the place before them).
  void tally_places(std::int32_t* places, std::size_t count, std::size_t span, Simd level);

 private:
  void feed_bytewise(const char* p, std::size_t n);

  // Word bytes since the last separator, carried from piece to piece.
  std::uint64_t open_length_ = 0;
  // Whether a separator was fed, and the word bytes before the first one
  // (what append joins to the word open before them).
  bool closed_any_ = false;
  std::uint64_t first_length_ = 0;
  // By length: 0 for a separator after a separator, 26 for all longer
  // words; four tables, added up at the end.
  std::array<std::array<std::uint64_t, kLongestCounted + 2>, 4> tallies_{};
};

}  // namespace etudes::wordhist
