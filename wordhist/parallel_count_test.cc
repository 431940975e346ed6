#include "wordhist/parallel_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace etudes::wordhist {
namespace {

// A text with words of 1 to 40 bytes (so also past 25) between runs of
// separators, and now and then a word of hundreds of bytes that spans small
// blocks whole.
std::string random_text(std::mt19937& rng, std::size_t size) {
  const std::string separators = " \t\r\n";
  std::string text;
  while (text.size() < size) {
    const std::size_t word = rng() % 50 == 0 ? 100 + rng() % 900 : 1 + rng() % 40;
    text.append(word, static_cast<char>('a' + rng() % 26));
    for (unsigned k = 1 + rng() % 3; k > 0; --k) text.push_back(separators[rng() % separators.size()]);
  }
  text.resize(size);
  return text;
}

// Hands `text` to `count` in blocks, every so often one that is not full.
void hand_over(ParallelCount& count, const std::string& text, std::mt19937& rng) {
  for (std::size_t at = 0; at < text.size();) {
    char* block = count.free_block();
    std::size_t n = std::min(count.block_size(), text.size() - at);
    if (rng() % 4 == 0) n = rng() % (n + 1);
    std::memcpy(block, text.data() + at, n);
    count.count_block(n);
    at += n;
  }
}

// Every number of helpers and block size gives the counts of one counter fed
// the whole text: blocks of 64 bytes (words across many blocks), of a size
// that splits the vector windows, and larger ones.
TEST(ParallelCount, CountsAsOneCounterForAnyHelpersAndBlocks) {
  std::mt19937 rng(14);
  for (std::size_t size : {0, 1, 3000, 200000}) {
    const std::string text = random_text(rng, size);
    WordCounter whole;
    whole.feed(text);
    for (int helpers : {0, 1, 3, 6}) {
      for (std::size_t block : {64, 100, 4096, 70000}) {
        ParallelCount count(helpers, block);
        hand_over(count, text, rng);
        EXPECT_EQ(count.counts(), whole.counts()) << size << " bytes, " << helpers << " helpers, blocks of " << block;
      }
    }
  }
}

// A text of one block starts no thread; the second block starts them.
TEST(ParallelCount, HelpersStartWithTheSecondBlock) {
  ParallelCount count(2, 64);
  std::memcpy(count.free_block(), "ab ", 3);
  count.count_block(3);
  EXPECT_EQ(count.running_helpers(), 0);
  std::memcpy(count.free_block(), "cd ", 3);
  count.count_block(3);
  EXPECT_EQ(count.running_helpers(), 2);
  LengthCounts want{};
  want[2] = 2;
  EXPECT_EQ(count.counts(), want);
}

// Ended early (an error stop while reading): the helpers stop and are joined
// with blocks still handed over and not counted.
TEST(ParallelCount, EndsCleanlyWithBlocksUncounted) {
  std::mt19937 rng(3);
  const std::string text = random_text(rng, 100000);
  for (int helpers : {1, 3}) {
    ParallelCount count(helpers, 1000);
    hand_over(count, text, rng);
  }
}

}  // namespace
}  // namespace etudes::wordhist
