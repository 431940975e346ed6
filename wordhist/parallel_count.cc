#include "wordhist/parallel_count.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace etudes::wordhist {

namespace {

// A block buffer, 64-byte aligned.
class Buffer {
 public:
  explicit Buffer(std::size_t n) : storage_(new char[n + 64]) {}
  char* data() { return storage_.get() + (64 - reinterpret_cast<std::uintptr_t>(storage_.get()) % 64) % 64; }

 private:
  std::unique_ptr<char[]> storage_;
};

// The threads of one count after its first block: the reading turn, the
// counts of the blocks counted but not yet joined, and the end.
class Team {
 public:
  Team(const ReadBlock& read, std::size_t block, int workers, const WordCounter& first)
      : read_(read), block_(block), waiting_(2 * static_cast<std::size_t>(workers)), total_(first) {}
  ~Team() { join_helpers(); }

  // Starts up to `helpers` threads, works on the caller's thread too, joins
  // them; then the counts, or the exception a read ended with.
  LengthCounts run(int helpers, std::vector<Buffer>& buffers);

 private:
  struct Waiting {
    bool filled = false;
    WordCounter counter;
  };

  void start_helpers(int helpers, std::vector<Buffer>& buffers);
  void join_helpers();
  // Reads the next blocks and counts them, until the text ends or a read
  // fails.
  void work(char* buf);
  // Takes the next block's number and reads it into buf; false at the end.
  bool read_next(char* buf, std::size_t* number, std::size_t* size);
  // Keeps a block's counts, and joins the counts of the blocks that are next
  // in order.
  void deliver(std::size_t number, const WordCounter& counter);

  const ReadBlock& read_;
  const std::size_t block_;
  std::mutex reading_;  // held while a block is read: one read at a time
  std::mutex state_;    // guards what follows
  std::condition_variable room_;  // a block was joined, or the end came
  std::size_t next_ = 0;          // the number of the next block to read
  std::size_t joined_ = 0;        // blocks before this one are in total_
  bool ended_ = false;
  std::exception_ptr failure_;
  // Counts of blocks from joined_ on, by number modulo its size; a block is
  // read only when there is room for its counts here.
  std::vector<Waiting> waiting_;
  WordCounter total_;
  std::vector<std::thread> threads_;
};

LengthCounts Team::run(int helpers, std::vector<Buffer>& buffers) {
  start_helpers(helpers, buffers);
  work(buffers[0].data());
  join_helpers();
  if (failure_) std::rethrow_exception(failure_);
  return total_.counts();
}

void Team::start_helpers(int helpers, std::vector<Buffer>& buffers) {
  // The helpers start with every signal blocked (a thread inherits the mask
  // of the one that starts it), so signals keep going to the caller's thread.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  threads_.reserve(static_cast<std::size_t>(helpers));
  try {
    for (int i = 1; i <= helpers; ++i) {
      char* buf = buffers[static_cast<std::size_t>(i)].data();
      threads_.emplace_back([this, buf] { work(buf); });
    }
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and the caller count.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void Team::join_helpers() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void Team::work(char* buf) {
  std::size_t number = 0;
  std::size_t size = 0;
  while (read_next(buf, &number, &size)) {
    WordCounter counter;
    counter.feed(std::string_view(buf, size));
    deliver(number, counter);
  }
}

bool Team::read_next(char* buf, std::size_t* number, std::size_t* size) {
  std::lock_guard<std::mutex> turn(reading_);
  {
    std::unique_lock<std::mutex> lock(state_);
    room_.wait(lock, [this] { return ended_ || next_ < joined_ + waiting_.size(); });
    if (ended_) return false;
    *number = next_++;
  }
  bool last = false;
  try {
    *size = read_(buf, block_, &last);
  } catch (...) {
    std::lock_guard<std::mutex> lock(state_);
    failure_ = std::current_exception();
    ended_ = true;
    room_.notify_all();
    return false;
  }
  if (last) {
    std::lock_guard<std::mutex> lock(state_);
    ended_ = true;
    room_.notify_all();
  }
  return true;
}

void Team::deliver(std::size_t number, const WordCounter& counter) {
  std::lock_guard<std::mutex> lock(state_);
  Waiting& w = waiting_[number % waiting_.size()];
  w.counter = counter;
  w.filled = true;
  for (Waiting* next = &waiting_[joined_ % waiting_.size()]; next->filled;
       next = &waiting_[joined_ % waiting_.size()]) {
    total_.append(next->counter);
    next->filled = false;
    ++joined_;
  }
  room_.notify_all();
}

}  // namespace

int default_helpers() {
#if defined(__EMSCRIPTEN__)
  return 0;
#else
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, 3);
#endif
}

LengthCounts count_in_parallel(const ReadBlock& read, int helpers, std::size_t block) {
  helpers = std::max(helpers, 0);
  std::vector<Buffer> buffers;
  buffers.emplace_back(block);
  WordCounter first;
  bool last = false;
  first.feed(std::string_view(buffers[0].data(), read(buffers[0].data(), block, &last)));
  if (last || helpers == 0) {
    while (!last) first.feed(std::string_view(buffers[0].data(), read(buffers[0].data(), block, &last)));
    return first.counts();
  }
  for (int i = 0; i < helpers; ++i) buffers.emplace_back(block);
  Team team(read, block, helpers + 1, first);
  return team.run(helpers, buffers);
}

}  // namespace etudes::wordhist
