#include "knapsack/exact.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace etudes::knapsack {

namespace {

constexpr double kTwoTo53 = 9007199254740992.0;

// The exponent of the lowest set bit of x (finite, nonzero): x is an odd
// multiple of 2 to that power.
int lowest_bit_exponent(double x) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1)
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  return exponent - 53 + std::countr_zero(mantissa);
}

// Whether the numbers (finite, nonnegative) are all multiples of one power of
// two with their total, counted in that unit, below 2^53: then every sum of
// some of them is exact in a double.
bool sums_exact(const std::vector<Real>& numbers) {
  int unit = INT_MAX;
  for (Real x : numbers) {
    if (x != 0) unit = std::min(unit, lowest_bit_exponent(x));
  }
  if (unit == INT_MAX) return true;  // all zero
  std::uint64_t total = 0;
  for (Real x : numbers) {
    const double units = std::ldexp(x, -unit);
    if (units >= kTwoTo53) return false;
    total += static_cast<std::uint64_t>(units);
    if (total >= static_cast<std::uint64_t>(kTwoTo53)) return false;
  }
  return true;
}

struct Item {
  Real weight;
  Real value;
};

// The items that can be in a load at all: those lighter than the capacity.
std::vector<Item> light_items(const Items& items) {
  std::vector<Item> light;
  for (int i = 1; i <= items.item_count; ++i) {
    if (items.weight[i] < kCapacity) light.push_back({items.weight[i], items.value[i]});
  }
  return light;
}

bool all_nonnegative(const Items& items) {
  for (int i = 1; i <= items.item_count; ++i) {
    if (items.weight[i] < 0 || items.value[i] < 0) return false;
  }
  return true;
}

bool light_sums_exact(const std::vector<Item>& light) {
  std::vector<Real> weights, values;
  for (const Item& item : light) {
    weights.push_back(item.weight);
    values.push_back(item.value);
  }
  return sums_exact(weights) && sums_exact(values);
}

// A load as the list keeps it: its total weight and value.
using Load = Item;

// The loads that are best for their weight, by increasing weight with
// strictly increasing value: no load in the list is as heavy as another and
// worth no more.
class BestLoads {
 public:
  BestLoads() : loads_{{0.0, 0.0}} {}

  std::size_t size() const { return loads_.size(); }
  Real best_value() const { return loads_.back().value; }

  // Adds the choice of taking `item` into each load it fits.
  void add(const Item& item) {
    next_.clear();
    std::size_t kept = 0, taken = 0;
    const std::size_t fitting = count_fitting(item.weight);
    while (kept < loads_.size() || taken < fitting) {
      Load candidate;
      if (taken == fitting ||
          (kept < loads_.size() && loads_[kept].weight <= loads_[taken].weight + item.weight)) {
        candidate = loads_[kept++];
      } else {
        candidate = {loads_[taken].weight + item.weight, loads_[taken].value + item.value};
        ++taken;
      }
      push(candidate);
    }
    loads_.swap(next_);
  }

  // Drops the loads that cannot beat the best one even with every remaining
  // item's value added (the best load itself stays).
  void drop_hopeless(Real remaining_value) {
    const Real best = best_value();
    std::size_t first = 0;
    while (first + 1 < loads_.size() && loads_[first].value + remaining_value <= best) ++first;
    loads_.erase(loads_.begin(), loads_.begin() + static_cast<std::ptrdiff_t>(first));
  }

 private:
  // How many loads (a prefix of the list) stay lighter than the capacity
  // with `weight` added.
  std::size_t count_fitting(Real weight) const {
    std::size_t n = 0;
    while (n < loads_.size() && loads_[n].weight + weight < kCapacity) ++n;
    return n;
  }

  // Appends a load given in increasing weight unless an earlier one is worth
  // as much; one of the same weight and less value gives way to it.
  void push(const Load& load) {
    if (!next_.empty() && next_.back().value >= load.value) return;
    if (!next_.empty() && next_.back().weight == load.weight) next_.pop_back();
    next_.push_back(load);
  }

  std::vector<Load> loads_;
  std::vector<Load> next_;
};

}  // namespace

bool exact_engine_applies(const Items& items) {
  return all_nonnegative(items) && light_sums_exact(light_items(items));
}

std::optional<Real> exact_best_value(const Items& items, std::size_t list_limit) {
  if (!all_nonnegative(items)) return std::nullopt;
  const std::vector<Item> light = light_items(items);
  if (!light_sums_exact(light)) return std::nullopt;

  // remaining[i]: the total value of the light items from i on (exact).
  std::vector<Real> remaining(light.size() + 1, 0.0);
  for (std::size_t i = light.size(); i-- > 0;) remaining[i] = light[i].value + remaining[i + 1];

  BestLoads loads;
  for (std::size_t i = 0; i < light.size(); ++i) {
    loads.add(light[i]);
    loads.drop_hopeless(remaining[i + 1]);
    if (loads.size() > list_limit) return std::nullopt;
  }
  // The search starts its best value at +0 and raises it only to a larger
  // value, so a -0 sum never shows.
  const Real best = loads.best_value() > 0 ? loads.best_value() : 0.0;
  return checked_real(best);
}

}  // namespace etudes::knapsack
