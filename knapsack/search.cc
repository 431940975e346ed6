#include "knapsack/search.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace etudes::knapsack {

namespace {

// Per item of the current load.
constexpr i16 kInLoad = 0;
constexpr i16 kLeftOut = 1;

// Whether the magnitudes of numbers[1..n] add up to less than 2^53 units of
// the finest power of two among them.
bool sums_exact(const std::array<Real, kMaxItems + 1>& numbers, int n) {
  int unit = INT_MAX;
  for (int i = 1; i <= n; ++i) {
    const Real x = numbers[static_cast<std::size_t>(i)];
    if (x == 0) continue;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    unit = std::min(unit, exponent - 53 + std::countr_zero(mantissa));
  }
  if (unit == INT_MAX) return true;
  double total = 0;  // exact while below 2^53: each term is a whole number
  for (int i = 1; i <= n; ++i) total += std::ldexp(std::fabs(numbers[static_cast<std::size_t>(i)]), -unit);
  return total < 9007199254740992.0;
}


// The share of the search behind the current load: each item in the load is
// a split whose first half is under way, each item switched to left out one
// whose first half is done.
double share_done(const std::array<i16, kMaxItems + 1>& mark, const std::array<bool, kMaxItems + 1>& switched,
                  i16 item_count) {
  double share = 0, half = 0.5;
  for (int p = 1; p <= item_count; ++p) {
    const auto i = static_cast<std::size_t>(p);
    if (mark[i] == kInLoad) {
      half /= 2;
    } else if (switched[i]) {
      share += half;
      half /= 2;
    }
  }
  return share;
}

}  // namespace

bool search_sums_exact(const Items& items) {
  return sums_exact(items.weight, items.item_count) && sums_exact(items.value, items.item_count);
}

Real depth_first_search(const Items& items, SearchProgress* progress, std::uint64_t loads_per_report) {
  const i16 item_count = items.item_count;
  const auto& weight = items.weight;
  const auto& value = items.value;
  const Real capacity = kCapacity;
  std::array<i16, kMaxItems + 1> mark{};
  std::array<bool, kMaxItems + 1> left_out_later{};  // switched, for the progress only
  std::uint64_t loads_to_report = loads_per_report;
  Real load_weight = 0;
  Real load_value = 0;
  Real best_value = 0;
  i16 fill_start = 1;

  for (;;) {
    // Fill: each item from fill_start on goes in when it keeps the load
    // strictly below the capacity.
    for (i16 p = fill_start; p <= item_count; ++p) {
      const Real with_p = checked_sum(load_weight + weight[p]);
      if (with_p < capacity) {
        load_weight = with_p;
        load_value = checked_sum(load_value + value[p]);
        mark[p] = kInLoad;
      } else {
        mark[p] = kLeftOut;
      }
      left_out_later[static_cast<std::size_t>(p)] = false;
    }

    if (best_value < load_value) best_value = load_value;
    if (progress && --loads_to_report == 0) {
      progress->at(share_done(mark, left_out_later, item_count));
      loads_to_report = loads_per_report;
    }

    // Backtrack: the trailing items of the load come out (their marks are
    // rewritten by the next fill); the last item in the load with a left-out
    // item after it is switched to left out, and the fill goes on after it.
    bool switched = false;
    for (i16 p = item_count; p >= 2 && !switched; --p) {
      const i16 q = sub16(p, 1);
      if (mark[p] == kInLoad) {
        load_weight = checked_sum(load_weight - weight[p]);
        load_value = checked_sum(load_value - value[p]);
      } else if (mark[q] == kInLoad) {
        load_weight = checked_sum(load_weight - weight[q]);
        load_value = checked_sum(load_value - value[q]);
        mark[q] = kLeftOut;
        left_out_later[static_cast<std::size_t>(q)] = true;
        fill_start = p;
        switched = true;
      }
    }
    if (!switched) return best_value;
  }
}

}  // namespace etudes::knapsack
