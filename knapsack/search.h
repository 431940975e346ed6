// The items of a knapsack run and the depth-first search over loads: the
// largest total value of a load whose weight stays strictly below 30.
//
// The search fills the load in item order (an item goes in when the load plus
// its weight stays below the capacity, else it is marked left out), records
// the load's value, then backtracks: it takes out the trailing items of the
// load and switches the last item that has a left-out item after it to left
// out, and fills again from the next position. The running sums are changed
// only by adding and subtracting item numbers in that order, so their rounding
// follows it. Every sum formed is checked against the Real range (205).
#pragma once

#include <array>
#include <cstdint>

#include "common/int16.h"
#include "common/real.h"

namespace etudes::knapsack {

constexpr i16 kMinItems = 2;
constexpr i16 kMaxItems = 100;
// The fixed capacity: a load must weigh strictly less.
constexpr Real kCapacity = 30.0;

// Items 1 to item_count in file order; entry 0 and entries above item_count
// are not used.
struct Items {
  i16 item_count = 0;
  std::array<Real, kMaxItems + 1> weight{};
  std::array<Real, kMaxItems + 1> value{};
};

// s when it lies in the Real range, else the run-time error stop 205. Only the
// out-of-range case leaves the caller, so the check costs one compare.
inline Real checked_sum(Real s) {
  if (!(s <= kRealMax && s >= -kRealMax)) return checked_real(s);
  return s;
}

// Told how far a long search has come: the share of the loads in search
// order that lie behind it, counting each item of the current load that will
// later be left out, or has been, as a split into two equal halves.
class SearchProgress {
 public:
  virtual ~SearchProgress() = default;
  virtual void at(double share_done) = 0;
};

// The best load value as the search finds it (item_count in 2..100). For
// nonnegative weights and values and exact sums it is the largest value of
// any set of items lighter than the capacity; otherwise whatever the steps
// give. With `progress`, it is told after every `loads_per_report` loads.
Real depth_first_search(const Items& items, SearchProgress* progress = nullptr,
                        std::uint64_t loads_per_report = std::uint64_t{1} << 20);

// Whether every sum the search can form over these items is exact in a
// double: the weights are multiples of one power of two whose magnitudes add
// up to less than 2^53 of it, and so are the values. Then the search's result
// is that of exact arithmetic.
bool search_sums_exact(const Items& items);

}  // namespace etudes::knapsack
