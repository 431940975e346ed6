#include "knapsack/subset_sum.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace etudes::knapsack {

namespace {

using Word = std::uint64_t;
constexpr int kBits = 64;
typedef Word Words4 __attribute__((vector_size(4 * sizeof(Word))));

// Bit s of `sums` is set when some subset of the weights so far adds up to
// s; `high` is the largest such s.
class SubsetSums {
 public:
  explicit SubsetSums(std::int64_t capacity)
      : capacity_(capacity), sums_(static_cast<std::size_t>((capacity + kBits - 1) / kBits), Word{0}) {
    sums_[0] = 1;  // the empty load
  }

  // The sums with weight w added to each, where they stay below the
  // capacity, joined to those without it (s |= s << w). Words are done from
  // the top down, so each is read before it is written.
  void add(std::int64_t w) {
    if (w == 0 || w >= capacity_) return;
    const std::int64_t new_high = std::min(high_ + w, capacity_ - 1);
    const auto skip = static_cast<std::size_t>(w / kBits);
    const int shift = static_cast<int>(w % kBits);
    Word* s = sums_.data();
    auto j = static_cast<std::size_t>(new_high / kBits) + 1;  // words j - 1 down to `skip` are written
    if (shift == 0) {
      for (; j-- > skip;) s[j] |= s[j - skip];
    } else {
      // Four words at a time as one vector, all read before any is written.
      for (; j >= skip + 5; j -= 4) {
        Words4 low, high, to;
        std::memcpy(&low, s + (j - skip - 5), sizeof low);
        std::memcpy(&high, s + (j - skip - 4), sizeof high);
        std::memcpy(&to, s + (j - 4), sizeof to);
        to |= high << shift | low >> (kBits - shift);
        std::memcpy(s + (j - 4), &to, sizeof to);
      }
      for (; j-- > skip + 1;) s[j] |= s[j - skip] << shift | s[j - skip - 1] >> (kBits - shift);
      s[skip] |= s[0] << shift;
    }
    clear_from(capacity_);
    high_ = highest_at_most(new_high);
  }

  std::int64_t high() const { return high_; }

 private:
  // The largest sum at most s (the empty load's 0 is always there).
  std::int64_t highest_at_most(std::int64_t s) const {
    auto j = static_cast<std::size_t>(s / kBits);
    const int top = static_cast<int>(s % kBits);
    Word word = sums_[j] & (top == kBits - 1 ? ~Word{0} : (Word{1} << (top + 1)) - 1);
    while (word == 0) word = sums_[--j];
    return static_cast<std::int64_t>(j) * kBits + (kBits - 1 - std::countl_zero(word));
  }

  // Clears the bits of sums at or above `from` in its word (the last word's
  // bits beyond the capacity).
  void clear_from(std::int64_t from) {
    const int used = static_cast<int>(from % kBits);
    if (used != 0) sums_.back() &= (Word{1} << used) - 1;
  }

  const std::int64_t capacity_;
  std::vector<Word> sums_;
  std::int64_t high_ = 0;
};

}  // namespace

std::int64_t largest_subset_sum_below(const std::vector<std::int64_t>& weights, std::int64_t capacity) {
  SubsetSums sums(capacity);
  for (const std::int64_t w : weights) {
    sums.add(w);
    if (sums.high() == capacity - 1) break;  // no load can weigh more
  }
  return sums.high();
}

}  // namespace etudes::knapsack
