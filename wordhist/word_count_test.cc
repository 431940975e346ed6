#include "wordhist/word_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace etudes::wordhist {
namespace {

// The counting rule byte by byte: the length since the last separator and the
// flag "the byte before was a separator".
LengthCounts count_bytewise(const std::string& text) {
  LengthCounts counts{};
  std::uint64_t length = 0;
  bool after_separator = false;
  for (char c : text) {
    if (!is_separator(static_cast<unsigned char>(c))) {
      ++length;
      after_separator = false;
      continue;
    }
    if (!after_separator && length >= 1 && length <= kLongestCounted) ++counts[length];
    after_separator = true;
    length = 0;
  }
  return counts;
}

LengthCounts count_in_pieces(const std::string& text, std::mt19937& rng, Simd level) {
  WordCounter counter;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t n = std::min<std::size_t>(text.size() - at, rng() % 3 ? rng() % 200 : rng() % 10000);
    counter.feed(std::string_view(text).substr(at, n), level);
    at += n;
  }
  return counter.counts();
}

// The same pieces, each counted by a counter of its own and appended in
// order, as the helper threads' counts are joined.
LengthCounts count_appended(const std::string& text, std::mt19937& rng, Simd level) {
  WordCounter total;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t n = std::min<std::size_t>(text.size() - at, rng() % 3 ? rng() % 200 : rng() % 10000);
    WordCounter piece;
    piece.feed(std::string_view(text).substr(at, n), level);
    total.append(piece);
    at += n;
  }
  return total.counts();
}

const Simd kLevels[] = {Simd::kScalar, Simd::kSse2, Simd::kAvx2};

TEST(WordCount, AnySplitOfRandomTextsGivesTheBytewiseCounts) {
  std::mt19937 rng(10);
  const std::string separators = " \t\r\n";
  const std::string word_bytes = "ab.,\x01\x0b\x0c\x1a\x80\xfe\xff";  // control bytes and Ctrl-Z count as letters
  for (int n = 0; n < 400; ++n) {
    std::string text;
    const std::size_t size = rng() % 20000;
    const unsigned longest = 1 + rng() % 60;  // some texts with words past 25
    while (text.size() < size) {
      for (unsigned k = rng() % longest; k > 0; --k) text.push_back(word_bytes[rng() % word_bytes.size()]);
      for (unsigned k = 1 + rng() % 3; k > 0; --k) text.push_back(separators[rng() % separators.size()]);
    }
    if (rng() % 2) text.resize(rng() % (text.size() + 1));  // may end inside a word
    for (Simd level : kLevels) {
      if (!simd_available(level)) continue;
      const LengthCounts want = count_bytewise(text);
      ASSERT_EQ(count_in_pieces(text, rng, level), want) << n << " level " << static_cast<int>(level);
      ASSERT_EQ(count_appended(text, rng, level), want) << n << " level " << static_cast<int>(level);
    }
  }
}

// The vector levels next to the byte rule where they could slip: every byte
// value as a word byte or a separator, words across the 64-byte windows and
// the rounds of 4096, runs of 32 words and their remainders, words of 25 and
// 26 bytes at every place.
TEST(WordCount, EveryLevelAtWindowAndRoundEdges) {
  std::vector<std::string> texts;
  std::string all_bytes;
  for (int round = 0; round < 40; ++round) {
    for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>((b * 7 + round) & 0xff));
  }
  texts.push_back(all_bytes);
  for (std::size_t word : {1, 2, 24, 25, 26, 63, 64, 65}) {
    for (std::size_t shift : {0, 1, 31, 62, 63}) {
      std::string t(shift, ' ');
      while (t.size() < 8300) t += std::string(word, '\xe0') + (t.size() % 3 ? " " : "\r\n\t");
      texts.push_back(t);
    }
  }
  for (const std::string& text : texts) {
    const LengthCounts want = count_bytewise(text);
    for (Simd level : kLevels) {
      if (!simd_available(level)) continue;
      WordCounter counter;
      counter.feed(text, level);
      EXPECT_EQ(counter.counts(), want) << text.size() << " level " << static_cast<int>(level);
    }
  }
}

// Three pieces counted on their own and appended, split at every pair of
// places: words joined across one or two splits (to 25 and 26 bytes), a
// middle piece without a separator or empty, splits beside separators.
TEST(WordCount, AppendJoinsTheWordsAcrossEverySplit) {
  const std::string texts[] = {
      "a bb  ccc\r\n",
      "  \tab cd ",
      std::string(12, 'x') + std::string(13, 'y') + " z ",  // 25 bytes in one word
      std::string(13, 'x') + std::string(13, 'y') + " zz\n",  // 26 bytes: counted nowhere
      "w" + std::string(30, 'q') + "\r\n",
      "ab\tcd",  // the last word open at the end
  };
  for (const std::string& text : texts) {
    const LengthCounts want = count_bytewise(text);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      for (std::size_t j = i; j <= text.size(); ++j) {
        WordCounter pieces[3];
        pieces[0].feed(std::string_view(text).substr(0, i));
        pieces[1].feed(std::string_view(text).substr(i, j - i));
        pieces[2].feed(std::string_view(text).substr(j));
        pieces[0].append(pieces[1]);
        pieces[0].append(pieces[2]);
        ASSERT_EQ(pieces[0].counts(), want) << text << " split at " << i << " and " << j;
      }
    }
  }
}

TEST(WordCount, LengthBoundariesAndVeryLongWords) {
  struct Case {
    std::string text;
    int length;  // the only length counted, 0 for none
  };
  const Case cases[] = {
      {std::string(25, 'x') + " ", 25},
      {std::string(26, 'x') + " ", 0},
      {std::string(64, 'x') + " ", 0},
      {std::string(65536 + 3, 'x') + " ", 0},  // a length that would wrap in 16 bits to 3
      {std::string(65536 + 3, 'x'), 0},
      {"\t\r\n  abc\r\n\r\n", 3},
      {"abc", 0},
  };
  for (const auto& c : cases) {
    WordCounter counter;
    counter.feed(c.text);
    LengthCounts expected{};
    if (c.length > 0) expected[c.length] = 1;
    EXPECT_EQ(counter.counts(), expected) << c.text.size();
  }
}

}  // namespace
}  // namespace etudes::wordhist
