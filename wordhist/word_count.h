// Counting the words of a text by their length in bytes. A separator is one
// of the bytes 9 (tab), 10 (LF), 13 (CR) and 32 (blank); every other byte is
// a word character. A word is counted when the separator after it arrives, so
// a word still open at the end of the text is not counted. Words longer than
// 25 bytes are counted nowhere, however long they are.
//
// Counters are 64 bits wide, so counts stay true on texts of any size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace etudes::wordhist {

constexpr int kLongestCounted = 25;

// counts[L] is the number of words of length L, for L from 1 to 25; counts[0]
// is unused and 0.
using LengthCounts = std::array<std::uint64_t, kLongestCounted + 1>;

constexpr bool is_separator(unsigned char byte) { return byte == 9 || byte == 10 || byte == 13 || byte == 32; }

class WordCounter {
 public:
  // Counts the words of the next bytes of the text (any split of a text into
  // pieces gives the same counts).
  void feed(std::string_view bytes);
  LengthCounts counts() const;

 private:
  // Closes the word that ends before the separator at `position` of the
  // piece, whose previous separator was at `last` (-1 - open word length for
  // the piece's start).
  void close_word(std::int64_t position, std::int64_t& last) {
    const std::uint64_t length = static_cast<std::uint64_t>(position - last - 1);
    ++tally_[length <= kLongestCounted ? length : kLongestCounted + 1];
    last = position;
  }
  void feed_bytewise(const char* bytes, std::int64_t begin, std::int64_t end, std::int64_t& last);

  // Word bytes since the last separator, carried from piece to piece.
  std::int64_t open_length_ = 0;
  // By length: 0 for a separator after a separator, 26 for all longer words.
  std::array<std::uint64_t, kLongestCounted + 2> tally_{};
};

}  // namespace etudes::wordhist
