#include "knapsack/subset_sum.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "common/zeroed_memory.h"

namespace etudes::knapsack {

namespace {

using Word = std::uint64_t;
constexpr int kBits = 64;
constexpr Word kFull = ~Word{0};
typedef Word Words4 __attribute__((vector_size(4 * sizeof(Word))));

// s[j] |= (s shifted up by skip words and `shift` bits)[j] for the words j
// from `last` down to `first` (first > skip, so both source words exist).
// From the top down, so each word is read before it is written; four words
// at a time as one vector, all read before any is written.
void or_shifted(Word* s, std::size_t first, std::size_t last, std::size_t skip, int shift) {
  std::size_t j = last + 1;  // words j - 1 down to `first` are written
  if (shift == 0) {
    for (; j-- > first;) s[j] |= s[j - skip];
    return;
  }
  for (; j >= first + 4; j -= 4) {
    Words4 low, high, to;
    std::memcpy(&low, s + (j - skip - 5), sizeof low);
    std::memcpy(&high, s + (j - skip - 4), sizeof high);
    std::memcpy(&to, s + (j - 4), sizeof to);
    to |= high << shift | low >> (kBits - shift);
    std::memcpy(s + (j - 4), &to, sizeof to);
  }
  for (; j-- > first;) s[j] |= s[j - skip] << shift | s[j - skip - 1] >> (kBits - shift);
}

// Bit s of `sums` is set when some subset of the weights so far adds up to
// s; `high` is the largest such s. Two things spare work, neither changing
// the answer:
//   - a run of words that are all ones (once the sums are dense, most of
//     them) stays all ones, so those words are not written; and the run grows
//     by the weight of each item added (its words shifted are all ones too);
//   - the window: with L the largest sum and R the weight of the items still
//     to come, a sum below L - R leads to no sum above L, so the words wholly
//     below it are neither read for a sum in the window nor written (bits
//     left there are still sums of some subset, so the largest stays right).
class SubsetSums {
 public:
  SubsetSums(std::int64_t capacity, std::int64_t weight_to_come)
      : capacity_(capacity),
        to_come_(weight_to_come),
        words_(static_cast<std::size_t>((capacity + kBits - 1) / kBits)),
        memory_(words_ * sizeof(Word)),
        sums_(static_cast<Word*>(memory_.data())) {
    sums_[0] = 1;  // the empty load
  }

  // The sums with weight w added to each, where they stay below the
  // capacity, joined to those without it (s |= s << w).
  void add(std::int64_t w) {
    to_come_ -= w;
    if (w == 0 || w >= capacity_) return;
    const std::int64_t new_high = std::min(high_ + w, capacity_ - 1);
    const auto skip = static_cast<std::size_t>(w / kBits);
    const int shift = static_cast<int>(w % kBits);
    const auto top = static_cast<std::size_t>(new_high / kBits);
    const std::size_t bottom = window_ + skip;
    Word* s = sums_;
    // Above the run of ones, then below it; words of the run are skipped.
    std::size_t first = std::max(bottom, skip + 1);
    if (has_run() && run_last_ >= first && run_first_ <= top) {
      if (run_last_ < top) or_shifted(s, run_last_ + 1, top, skip, shift);
      if (run_first_ > first) or_shifted(s, first, run_first_ - 1, skip, shift);
    } else if (first <= top) {
      or_shifted(s, first, top, skip, shift);
    }
    if (bottom <= skip && skip <= top) s[skip] |= s[0] << shift;
    clear_from(capacity_);
    high_ = highest_at_most(new_high);
    grow_run(skip);
    narrow_window();
  }

  std::int64_t high() const { return high_; }

 private:
  bool has_run() const { return run_first_ <= run_last_; }

  // The run of full words after an item of `skip` whole words: shifted, it
  // joins itself where it overlaps; then it takes in full neighbours. With no
  // run yet, one starts at the middle word of the sums, where they are dense
  // first.
  void grow_run(std::size_t skip) {
    const auto last_word = static_cast<std::size_t>(high_ / kBits);
    if (has_run()) {
      if (skip <= run_last_ - run_first_) run_last_ += skip;  // [first + skip + 1, last + skip] joins on
      run_last_ = std::min(run_last_, last_word);
    } else {
      const std::size_t middle = last_word / 2;
      if (sums_[middle] != kFull) return;
      run_first_ = run_last_ = middle;
    }
    while (run_first_ > window_ && sums_[run_first_ - 1] == kFull) --run_first_;
    while (run_last_ < last_word && sums_[run_last_ + 1] == kFull) ++run_last_;
  }

  void narrow_window() {
    const std::int64_t floor = high_ - to_come_;
    if (floor > 0) window_ = std::max(window_, static_cast<std::size_t>(floor / kBits));
  }

  // The largest sum at most s (the empty load's 0 is always there).
  std::int64_t highest_at_most(std::int64_t s) const {
    auto j = static_cast<std::size_t>(s / kBits);
    const int top = static_cast<int>(s % kBits);
    Word word = sums_[j] & (top == kBits - 1 ? kFull : (Word{1} << (top + 1)) - 1);
    while (word == 0) word = sums_[--j];
    return static_cast<std::int64_t>(j) * kBits + (kBits - 1 - std::countl_zero(word));
  }

  // Clears the bits of sums at or above `from` in its word (the last word's
  // bits beyond the capacity).
  void clear_from(std::int64_t from) {
    const int used = static_cast<int>(from % kBits);
    if (used != 0) sums_[words_ - 1] &= (Word{1} << used) - 1;
  }

  const std::int64_t capacity_;
  std::int64_t to_come_;
  const std::size_t words_;
  ZeroedMemory memory_;
  Word* const sums_;
  std::int64_t high_ = 0;
  std::size_t run_first_ = 1, run_last_ = 0;  // the run of full words (none yet)
  std::size_t window_ = 0;                    // the first word that can matter
};

}  // namespace

std::int64_t largest_subset_sum_below(const std::vector<std::int64_t>& weights, std::int64_t capacity) {
  // The sums do not depend on the order of the items; lightest first, the
  // sums grow dense while there are few of them.
  std::vector<std::int64_t> sorted;
  std::int64_t to_come = 0;
  for (const std::int64_t w : weights) {
    if (w < capacity) sorted.push_back(w), to_come += w;
  }
  std::sort(sorted.begin(), sorted.end());
  SubsetSums sums(capacity, to_come);
  for (const std::int64_t w : sorted) {
    sums.add(w);
    if (sums.high() == capacity - 1) break;  // no load can weigh more
  }
  return sums.high();
}

}  // namespace etudes::knapsack
