// Counting the words of a long text on helper threads while it is read. The
// reader takes a free block, fills it and hands it over; each block is
// counted on its own by one of the helpers, and the blocks' counts are joined
// in the order they were handed over (WordCounter::append), so the counts are
// exactly those of one counter fed the whole text.
//
// The first block is counted on the calling thread and the helpers start with
// the second, so a text of one block starts no thread. Without helpers (none
// asked for, or none could be started) every block is counted on the calling
// thread. The helpers take no signals (the program's handlers run on the
// reading thread as before) and never throw; the destructor stops and joins
// them on every path, also while an error stop unwinds the reader.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "wordhist/word_count.h"

namespace etudes::wordhist {

class ParallelCount {
 public:
  static constexpr std::size_t kBlock = 1 << 20;

  // Counts with up to `helpers` threads besides the caller, in blocks of
  // `block` bytes.
  explicit ParallelCount(int helpers = default_helpers(), std::size_t block = kBlock);
  ~ParallelCount();
  ParallelCount(const ParallelCount&) = delete;
  ParallelCount& operator=(const ParallelCount&) = delete;

  // The helpers for this machine: up to three, one fewer than it runs at
  // once (none on a single processor, or where there are no threads).
  static int default_helpers();

  std::size_t block_size() const { return block_; }
  // A block of block_size() bytes to read into (64-byte aligned); waits while
  // every block is still being counted.
  char* free_block();
  // Hands over the block of the last free_block, its first n bytes filled.
  void count_block(std::size_t n);
  // Waits for the blocks handed over and returns the counts of all of them.
  LengthCounts counts();

  // How many helpers run (for tests).
  int running_helpers() const { return static_cast<int>(threads_.size()); }

 private:
  struct Slot {
    char* bytes = nullptr;
    std::size_t size = 0;
    bool counted = true;  // free, or counted and waiting to be joined
    bool joined = true;
    WordCounter counter;
  };

  void start_helpers();
  void help();
  // Joins the counts of slot `s` into the total once it is counted.
  void join_slot(std::unique_lock<std::mutex>& lock, Slot& s);
  Slot& slot_of(std::size_t block) { return slots_[block % slots_.size()]; }

  const int helpers_wanted_;
  const std::size_t block_;
  std::unique_ptr<char[]> storage_;
  std::vector<Slot> slots_;
  WordCounter total_;
  // Blocks handed over so far, and the next one a helper takes.
  std::size_t handed_ = 0;
  std::size_t next_to_count_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable work_;     // a block to count, or stopping
  std::condition_variable counted_;  // a block was counted
  std::vector<std::thread> threads_;
};

}  // namespace etudes::wordhist
