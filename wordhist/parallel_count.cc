#include "wordhist/parallel_count.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace etudes::wordhist {

int ParallelCount::default_helpers() {
#if defined(__EMSCRIPTEN__)
  return 0;
#else
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, 3);
#endif
}

ParallelCount::ParallelCount(int helpers, std::size_t block)
    : helpers_wanted_(std::max(helpers, 0)), block_(block), slots_(static_cast<std::size_t>(helpers_wanted_) + 2) {
  // Two blocks more than helpers: one being read while each helper counts
  // one, and one counted and waiting to be joined.
  storage_.reset(new char[slots_.size() * block_ + 64]);
  char* base = storage_.get() + (64 - reinterpret_cast<std::uintptr_t>(storage_.get()) % 64) % 64;
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].bytes = base + i * block_;
}

ParallelCount::~ParallelCount() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ParallelCount::start_helpers() {
  // The helpers start with every signal blocked (a thread inherits the mask
  // of the one that starts it), so signals keep going to the reading thread.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  threads_.reserve(static_cast<std::size_t>(helpers_wanted_));
  try {
    for (int i = 0; i < helpers_wanted_; ++i) threads_.emplace_back([this] { help(); });
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started count, or the caller does.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void ParallelCount::help() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || next_to_count_ < handed_; });
    if (stopping_) return;
    Slot& s = slot_of(next_to_count_++);
    lock.unlock();
    s.counter = WordCounter{};
    s.counter.feed(std::string_view(s.bytes, s.size));
    lock.lock();
    s.counted = true;
    counted_.notify_one();
  }
}

void ParallelCount::join_slot(std::unique_lock<std::mutex>& lock, Slot& s) {
  counted_.wait(lock, [&s] { return s.counted; });
  if (!s.joined) {
    total_.append(s.counter);
    s.joined = true;
  }
}

char* ParallelCount::free_block() {
  Slot& s = slot_of(handed_);
  std::unique_lock<std::mutex> lock(mutex_);
  join_slot(lock, s);
  return s.bytes;
}

void ParallelCount::count_block(std::size_t n) {
  Slot& s = slot_of(handed_);
  if (handed_ == 1 && helpers_wanted_ > 0) start_helpers();
  if (threads_.empty()) {
    total_.feed(std::string_view(s.bytes, n));
    next_to_count_ = ++handed_;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    s.size = n;
    s.counted = false;
    s.joined = false;
    ++handed_;
  }
  work_.notify_one();
}

LengthCounts ParallelCount::counts() {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::size_t first = handed_ > slots_.size() ? handed_ - slots_.size() : 0;
  for (std::size_t b = first; b < handed_; ++b) join_slot(lock, slot_of(b));
  return total_.counts();
}

}  // namespace etudes::wordhist
