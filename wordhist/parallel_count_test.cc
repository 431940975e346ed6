#include "wordhist/parallel_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "common/stop.h"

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

// Reads a text held in memory, checking that it is read in order and not
// after its last block; fails with the run-time error stop 100 at read
// number `fail_at` (from 1; 0 for never).
class TextReader {
 public:
  explicit TextReader(std::string text, std::size_t fail_at = 0) : text_(std::move(text)), fail_at_(fail_at) {}

  ReadBlock function() {
    return [this](char* buf, std::size_t n, bool* last) { return read(buf, n, last); };
  }
  std::size_t reads() const { return reads_; }
  bool read_after_end() const { return read_after_end_; }
  // Whether every read was made on thread `id`.
  bool all_on(std::thread::id id) const { return !other_thread_ && first_thread_ == id; }

 private:
  std::size_t read(char* buf, std::size_t n, bool* last) {
    if (reads_ == 0) first_thread_ = std::this_thread::get_id();
    other_thread_ = other_thread_ || std::this_thread::get_id() != first_thread_;
    read_after_end_ = read_after_end_ || ended_;
    if (++reads_ == fail_at_) {
      ended_ = true;
      runtime_error_stop(rt::kDiskRead);
    }
    n = std::min(n, text_.size() - at_);
    std::memcpy(buf, text_.data() + at_, n);
    at_ += n;
    *last = ended_ = at_ == text_.size();
    return n;
  }

  std::string text_;
  std::size_t fail_at_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
  bool ended_ = false;
  bool read_after_end_ = false;
  bool other_thread_ = false;
  std::thread::id first_thread_;
};

// Every number of helpers and block size gives the counts of one counter fed
// the whole text, read once in order: blocks of 64 bytes (words across many
// blocks), of a size that splits the vector windows, and larger ones.
TEST(ParallelCount, CountsAsOneCounterForAnyHelpersAndBlocks) {
  std::mt19937 rng(14);
  for (std::size_t size : {0, 1, 3000, 200000}) {
    const std::string text = random_text(rng, size);
    WordCounter whole;
    whole.feed(text);
    for (int helpers : {0, 1, 3, 6}) {
      for (std::size_t block : {64, 100, 4096, 70000}) {
        TextReader reader(text);
        EXPECT_EQ(count_in_parallel(reader.function(), helpers, block), whole.counts())
            << size << " bytes, " << helpers << " helpers, blocks of " << block;
        EXPECT_FALSE(reader.read_after_end());
      }
    }
  }
}

// A text of one block, or a count without helpers, is read on the caller's
// thread alone.
TEST(ParallelCount, OneBlockOrNoHelpersStartsNoThread) {
  struct Case {
    std::size_t size;
    int helpers;
  };
  for (const Case& c : {Case{0, 3}, Case{4095, 3}, Case{4096, 3}, Case{100000, 0}}) {
    std::mt19937 rng(5);
    TextReader reader(random_text(rng, c.size));
    count_in_parallel(reader.function(), c.helpers, 4096);
    EXPECT_TRUE(reader.all_on(std::this_thread::get_id())) << c.size << " bytes, " << c.helpers << " helpers";
  }
}

// A failed read, in the first block or a later one, ends the count with its
// error stop, after the helpers are joined and without another read.
TEST(ParallelCount, FailedReadGoesOnFromTheCaller) {
  std::mt19937 rng(3);
  const std::string text = random_text(rng, 100000);
  for (int helpers : {0, 3}) {
    for (std::size_t fail_at : {1, 2, 5, 40}) {
      TextReader reader(text, fail_at);
      try {
        count_in_parallel(reader.function(), helpers, 1000);
        ADD_FAILURE() << "no stop";
      } catch (const RuntimeErrorStop& stop) {
        EXPECT_EQ(stop.code, rt::kDiskRead);
      }
      EXPECT_EQ(reader.reads(), fail_at) << helpers << " helpers";
    }
  }
}

}  // namespace
}  // namespace etudes::wordhist
