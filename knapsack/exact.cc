#include "knapsack/exact.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <type_traits>

#include "common/real.h"
#include "common/stop.h"
#include "knapsack/subset_sum.h"

namespace etudes::knapsack {

namespace {

// The numbers of one run in whole units (the weights in the finest decimal
// place of any weight, the values in that of any value), weights of type W
// and values of type V.
template <typename W, typename V>
struct Problem {
  std::vector<W> weight;
  std::vector<V> value;
  W capacity{};
  W weight_limit{};  // the Real range in each unit
  V value_limit{};
  bool weights_safe = false;          // no weight sum can leave that range
  bool values_safe = false;           // no value sum can
  bool range_safe = false;            // neither
  bool top_safe = false;              // no value sum passes the top (known from coarse values)
  bool bottom_safe = false;           // none passes the bottom
};

// What the rest of the items, from position i on, can do to a load.
template <typename W, typename V>
struct Suffixes {
  std::vector<W> reach;          // M(i): the largest prefix sum of the weights
  std::vector<W> weight_trough;  // the smallest prefix sum of the weights
  std::vector<V> total;          // the sum of the values
  std::vector<V> value_peak;     // the largest prefix sum of the values
  std::vector<V> gain_bound;     // the sum of the positive values
  std::vector<bool> nonnegative; // no negative value
  W lightest{};                  // the sum of all negative weights

  explicit Suffixes(const Problem<W, V>& pr) {
    const std::size_t n = pr.weight.size();
    reach = weight_trough = std::vector<W>(n + 1, W{0});
    total = value_peak = gain_bound = std::vector<V>(n + 1, V{0});
    nonnegative.assign(n + 1, true);
    const W no_weight{0};
    const V no_value{0};
    for (std::size_t i = n; i-- > 0;) {
      const W& w = pr.weight[i];
      const V& v = pr.value[i];
      reach[i] = w + std::max(no_weight, reach[i + 1]);
      weight_trough[i] = w + std::min(no_weight, weight_trough[i + 1]);
      total[i] = v + total[i + 1];
      value_peak[i] = v + std::max(no_value, value_peak[i + 1]);
      gain_bound[i] = std::max(no_value, v) + gain_bound[i + 1];
      nonnegative[i] = !(v < no_value) && nonnegative[i + 1];
      lightest = lightest + std::min(no_weight, w);
    }
  }
};

// The loads that reach one position with one weight.
template <typename W, typename V>
struct State {
  W weight;
  V best;  // the largest value among them
};

// Drops the loads (sorted by weight) no lighter than another and worth no
// more. While the values still to come are nonnegative, each load ends in
// one worth at least its value, and the best value reachable from a load
// falls as its weight grows (by induction over the positions, as for the
// loads visited); so the largest value sum formed after a dropped load is
// formed after the other too.
template <typename S>
void drop_dominated(std::vector<S>& states) {
  std::size_t kept = 0;
  for (const S& s : states) {
    if (kept > 0 && !(states[kept - 1].best < s.best)) continue;
    states[kept++] = s;
  }
  states.resize(kept);
}

// The loads that leave item i out (`left` from `first`) and those that take
// it (`taken`), as one list by weight, one entry per weight, into `left`.
template <typename S>
void merge_by_weight(std::vector<S>& left, std::size_t first, const std::vector<S>& taken, std::vector<S>& scratch) {
  scratch.clear();
  std::size_t a = first, b = 0;
  while (a < left.size() || b < taken.size()) {
    const bool from_left = b == taken.size() || (a < left.size() && left[a].weight < taken[b].weight);
    const S& s = from_left ? left[a++] : taken[b++];
    if (!scratch.empty() && scratch.back().weight == s.weight) {
      scratch.back().best = std::max(scratch.back().best, s.best);
    } else {
      scratch.push_back(s);
    }
  }
  left.swap(scratch);
}

// The number types of one or two machine words, on which a table of values
// indexed by weight works.
template <typename Num>
constexpr bool kMachineWord = std::is_same_v<Num, std::int64_t> || std::is_same_v<Num, __int128>;

template <typename Num>
struct IsWide : std::false_type {};
template <int Words>
struct IsWide<BasicWide<Words>> : std::true_type {};

template <typename Num>
Num power_of_two(int exponent) {
  if constexpr (IsWide<Num>::value) {
    return Num::power_of_two(exponent);
  } else {
    return Num{1} << exponent;
  }
}

// The loads in a table with one cell per weight unit from the lightest
// possible load weight up to 30, updated in place item by item: cell W holds
// the best value of the loads of weight W, or `none` (far below any value:
// the values' bound is below a quarter of it, so `none` plus values stays far
// below too).
template <typename W, typename V>
class WeightTable {
 public:
  // Whether the table pays at position i: when it is small and the list
  // fills a good part of the weights that its loads span.
  static bool pays(const Problem<W, V>& pr, const Suffixes<W, V>& rest, const std::vector<State<W, V>>& states,
                   std::size_t i) {
    if (states.empty() || i == pr.weight.size()) return false;
    const W cells = pr.capacity - rest.lightest;
    const W span = pr.capacity - states.front().weight;
    return cells <= W{kMaxCells} && span <= W{16} * static_cast<W>(states.size());
  }

  WeightTable(const Problem<W, V>& pr, const Suffixes<W, V>& rest, const std::vector<State<W, V>>& states)
      : pr_(pr), rest_(rest), origin_(rest.lightest), cell_(static_cast<std::size_t>(pr.capacity - origin_), kNone) {
    for (const State<W, V>& s : states) cell_[static_cast<std::size_t>(s.weight - origin_)] = s.best;
    top_ = static_cast<std::ptrdiff_t>(cell_.size());  // the cell of weight 30
    low_ = static_cast<std::ptrdiff_t>(states.front().weight - origin_);
  }

  // Ends the loads from which every item from i on fits, passing the value
  // of each to `end`.
  template <typename End>
  void end_loads_taking_everything(std::size_t i, End&& end) {
    const W all_fit_below = pr_.capacity - rest_.reach[i];
    const auto cut = static_cast<std::ptrdiff_t>(std::clamp(all_fit_below - origin_, W{0}, static_cast<W>(top_)));
    for (std::ptrdiff_t k = low_; k < cut; ++k) {
      V& c = cell_[static_cast<std::size_t>(k)];
      if (live(c)) end(c);
      c = kNone;
    }
    low_ = std::max(low_, cut);
  }

  // Whether item i fits some load.
  bool fits(std::size_t i) const { return pr_.weight[i] < static_cast<W>(top_); }

  // Whether a load that can take item i (which fits) is worth more than
  // `floor`: one compare a cell, no sum.
  bool some_source_above(std::size_t i, const V& floor) const {
    bool above = false;
    for (std::ptrdiff_t k = low_; k <= last_source(i); ++k) above |= floor < cell_[static_cast<std::size_t>(k)];
    return above;
  }

  // The largest value of the loads that take item i (which fits): that of
  // the best load that can take it, plus the item's value.
  V peak_taking(std::size_t i) const {
    V most = kNone;
    for (std::ptrdiff_t k = low_; k <= last_source(i); ++k) most = std::max(most, cell_[static_cast<std::size_t>(k)]);
    return most + pr_.value[i];
  }

  // Item i decided for every load.
  void add_item(std::size_t i) {
    if (!fits(i)) return;
    const auto w = static_cast<std::ptrdiff_t>(pr_.weight[i]);
    const V v = pr_.value[i];
    V* c = cell_.data();
    auto take = [&](std::ptrdiff_t from, std::ptrdiff_t to) { c[to] = std::max(c[to], c[from] + v); };
    if constexpr (IsWide<V>::value) {
      auto raise = [&](std::ptrdiff_t from, std::ptrdiff_t to) { c[to].raise_to_sum(c[from], v); };
      if (w > 0) {
        for (std::ptrdiff_t k = top_ - 1 - w; k >= low_; --k) raise(k, k + w);
        return;
      }
    }
    if (w > 0) {  // heavier loads first, so each cell is read before it is written
      for (std::ptrdiff_t k = top_ - 1 - w; k >= low_; --k) take(k, k + w);
    } else if (w < 0) {
      for (std::ptrdiff_t k = low_; k < top_; ++k) take(k, k + w);
      low_ += w;
    } else {
      for (std::ptrdiff_t k = low_; k < top_; ++k) take(k, k);
    }
  }

  // Passes the value of every load in the table to `f`.
  template <typename F>
  void for_each(F&& f) const {
    for (std::ptrdiff_t k = low_; k < top_; ++k) {
      if (live(cell_[static_cast<std::size_t>(k)])) f(cell_[static_cast<std::size_t>(k)]);
    }
  }

  static bool live(const V& value) { return kLiveFloor < value; }

 private:
  // The last cell whose load can take item i.
  std::ptrdiff_t last_source(std::size_t i) const {
    return pr_.weight[i] > W{0} ? top_ - 1 - static_cast<std::ptrdiff_t>(pr_.weight[i]) : top_ - 1;
  }

  static constexpr long kMaxCells = 1L << 23;
  inline static const V kNone = -power_of_two<V>(sizeof(V) * 8 - 3);
  inline static const V kLiveFloor = -power_of_two<V>(sizeof(V) * 8 - 4);

  const Problem<W, V>& pr_;
  const Suffixes<W, V>& rest_;
  const W origin_;
  std::vector<V> cell_;
  std::ptrdiff_t top_ = 0, low_ = 0;
};

// Whether the sums of the search stay in the Real range, worked out once
// for all loads before the best value is searched (which may then drop
// loads freely).
enum class Range {
  kInside,   // every sum lies in range
  kBeyond,   // some sum lies beyond it: the run-time error stop
  kUnsure,   // the coarse numbers cannot tell
  kGaveWay,  // the lists grew too long
};

// Where value sums lie for sure: up to `inside` in range, above `beyond`
// beyond it. On exact numbers the two coincide; on coarse ones a sum between
// them is unsure.
template <typename V>
struct Ceiling {
  V inside, beyond;
};

// The visited tree walked like the search below, checking every value sum
// against a ceiling (the floor of the range is checked by a walk over the
// negated values) and dropping the loads whose value sums, whatever follows,
// stay inside it (they can add no more than the positive values still to
// come) or stay below those formed after another load. Weight sums are
// checked against the range itself; where they can leave it, nothing is
// dropped.
template <typename W, typename V>
class RangeWalk {
 public:
  RangeWalk(const Problem<W, V>& pr, const Ceiling<V>& ceiling, std::size_t state_limit)
      : pr_(pr), rest_(pr), ceiling_(ceiling), limit_(state_limit) {}

  Range run() {
    states_ = {{W{0}, V{0}}};
    for (std::size_t i = 0; i < pr_.weight.size() && !states_.empty(); ++i) {
      drop_those_that_stay_inside(i);
      step(i);
      if (verdict_ != Range::kInside) return verdict_;
      if (states_.size() > limit_) return Range::kGaveWay;
      if constexpr (kMachineWord<W>) {
        if (pr_.weights_safe && WeightTable<W, V>::pays(pr_, rest_, states_, i + 1)) return finish_in_table(i + 1);
      }
    }
    return Range::kInside;
  }

 private:
  void check_weight(const W& sum) {
    if (pr_.weight_limit < sum || sum < -pr_.weight_limit) verdict_ = Range::kBeyond;
  }
  void check_value(const V& sum) {
    if (!(ceiling_.inside < sum)) return;
    if (ceiling_.beyond < sum) {
      verdict_ = Range::kBeyond;
    } else if (verdict_ == Range::kInside) {
      verdict_ = Range::kUnsure;
    }
  }

  void drop_those_that_stay_inside(std::size_t i) {
    if (!pr_.weights_safe) return;
    if (rest_.nonnegative[i]) drop_dominated(states_);
    const V& gain = rest_.gain_bound[i];
    std::erase_if(states_, [&](const State<W, V>& s) { return !(ceiling_.inside < s.best + gain); });
  }

  // Every sum formed at position i: the test sums W + w(i), the values of
  // the loads that take item i, and the prefix sums of the loads that take
  // everything from i on (their test sums stay below 30).
  void step(std::size_t i) {
    const W& w = pr_.weight[i];
    const V& v = pr_.value[i];
    const W all_fit_below = pr_.capacity - rest_.reach[i];
    std::size_t first = 0;
    for (; first < states_.size() && states_[first].weight < all_fit_below; ++first) {
      const State<W, V>& s = states_[first];
      if (!pr_.weights_safe) check_weight(s.weight + rest_.weight_trough[i]);
      check_value(s.best + rest_.value_peak[i]);
    }
    taken_.clear();
    for (std::size_t k = first; k < states_.size(); ++k) {
      const State<W, V>& s = states_[k];
      const W with = s.weight + w;
      if (!pr_.weights_safe) check_weight(with);
      if (!(with < pr_.capacity)) {
        if (pr_.weights_safe) break;  // heavier loads do not fit either
        continue;
      }
      taken_.push_back({with, s.best + v});
      check_value(taken_.back().best);
    }
    merge_by_weight(states_, first, taken_, next_);
  }

  // Positions i to N through a table (which drops nothing).
  Range finish_in_table(std::size_t i) {
    WeightTable<W, V> table(pr_, rest_, states_);
    for (; i < pr_.weight.size() && verdict_ == Range::kInside; ++i) {
      table.end_loads_taking_everything(i, [&](const V& value) { check_value(value + rest_.value_peak[i]); });
      // The largest sum formed by taking item i, where one passes the
      // ceiling (the walk then ends).
      if (table.fits(i) && table.some_source_above(i, ceiling_.inside - pr_.value[i])) {
        check_value(table.peak_taking(i));
      }
      table.add_item(i);
    }
    return verdict_;
  }

  const Problem<W, V>& pr_;
  const Suffixes<W, V> rest_;
  const Ceiling<V> ceiling_;
  const std::size_t limit_;
  std::vector<State<W, V>> states_, next_, taken_;
  Range verdict_ = Range::kInside;
};

// The walk up to a ceiling and the walk down to its negative: beyond if
// either finds a sum beyond, else unsure if either is.
// A side already known to stay inside is not walked again.
template <typename W, typename V>
Range range_of(const Problem<W, V>& pr, const Ceiling<V>& ceiling, std::size_t state_limit) {
  const Range up = pr.top_safe ? Range::kInside : RangeWalk<W, V>(pr, ceiling, state_limit).run();
  if (up == Range::kBeyond || up == Range::kGaveWay || pr.bottom_safe) return up;
  Problem<W, V> negated = pr;
  for (V& v : negated.value) v = -v;
  const Range down = RangeWalk<W, V>(negated, ceiling, state_limit).run();
  return down == Range::kInside ? up : down;
}

// The best value, once every sum is known to stay in the Real range.
template <typename W, typename V>
class Engine {
 public:
  Engine(const Problem<W, V>& pr, std::size_t state_limit) : pr_(pr), rest_(pr), limit_(state_limit) {}

  std::optional<V> run() {
    states_ = {{W{0}, V{0}}};
    for (std::size_t i = 0; i < pr_.weight.size(); ++i) {
      step(i);
      prune(i + 1);
      if (states_.size() > limit_) return std::nullopt;
      if constexpr (kMachineWord<W>) {
        if (WeightTable<W, V>::pays(pr_, rest_, states_, i + 1)) return finish_in_table(i + 1);
      }
    }
    for (const State<W, V>& s : states_) record(s.best);
    return best_;
  }

 private:
  void record(const V& value) { best_ = std::max(best_, value); }

  // Position i decided for every load in the list (sorted by weight); the
  // loads that take everything from i on end at once.
  void step(std::size_t i) {
    const W& w = pr_.weight[i];
    const V& v = pr_.value[i];
    const W all_fit_below = pr_.capacity - rest_.reach[i];
    std::size_t first = 0;
    for (; first < states_.size() && states_[first].weight < all_fit_below; ++first) {
      record(states_[first].best + rest_.total[i]);
    }
    taken_.clear();
    for (std::size_t k = first; k < states_.size(); ++k) {
      const State<W, V>& s = states_[k];
      const W with = s.weight + w;
      if (!(with < pr_.capacity)) break;  // heavier loads do not fit either
      taken_.push_back({with, s.best + v});
    }
    merge_by_weight(states_, first, taken_, next_);
  }

  // Drops the loads at position i that cannot change the result.
  void prune(std::size_t i) {
    if (rest_.nonnegative[i]) {
      drop_dominated(states_);
      for (const State<W, V>& s : states_) record(s.best);
    }
    const V& gain = rest_.gain_bound[i];
    std::erase_if(states_, [&](const State<W, V>& s) { return !(best_ < s.best + gain); });
  }

  // Positions i to N through a table.
  V finish_in_table(std::size_t i) {
    WeightTable<W, V> table(pr_, rest_, states_);
    for (; i < pr_.weight.size(); ++i) {
      table.end_loads_taking_everything(i, [&](const V& value) { record(value + rest_.total[i]); });
      table.add_item(i);
    }
    table.for_each([&](const V& value) { record(value); });
    return best_;
  }

  const Problem<W, V>& pr_;
  const Suffixes<W, V> rest_;
  const std::size_t limit_;
  std::vector<State<W, V>> states_, next_, taken_;
  V best_{0};
};

// The result text where values are wider than two machine words, from a
// table of doubles over every load weight that stands in for the exact one:
// the same cells, loads ended and items added as above, from the first item
// on (so nothing is dropped). Rounding is monotone, so a cell holds the
// largest of its loads' double sums, and each load's double sum lies within
// E = (N + 8) 2^-52 M of its value (M: the values' magnitude sum, which
// bounds every partial sum; each load rounds its values, at most N sums and
// a suffix total once, each within (2^-53 + 2^-63) of the exact number). A
// bit per item and cell records whether the cell's load took the item, so
// the load with the largest double sum is traced back and its value c summed
// exactly: the best value lies between c and c + 2E. The text rounds a
// nonnegative number monotonically, so where max(0, c) and max(0, c) + 2E
// give the same text, so does the best value; else the exact engine decides.
template <typename V>
class ApproximateTable {
 public:
  static constexpr long kMaxCells = 1L << 20;

  static bool applies(const Problem<std::int64_t, V>& pr, const Suffixes<std::int64_t, V>& rest) {
    return pr.capacity - rest.lightest <= kMaxCells;
  }

  ApproximateTable(const Problem<std::int64_t, V>& pr, const Suffixes<std::int64_t, V>& rest)
      : pr_(pr), rest_(rest), origin_(rest.lightest), cells_(static_cast<std::size_t>(pr.capacity - origin_)),
        words_(cells_ / 64 + 1), cell_(cells_, kNone), took_(pr.weight.size() * words_, 0) {
    for (std::size_t i = 0; i < pr.value.size(); ++i) {
      value_.push_back(pr.value[i].to_double());
      total_.push_back(rest.total[i].to_double());
    }
  }

  // The text, where the bound settles it.
  std::optional<std::string> text(int places, const Wide& magnitude_sum) {
    run();
    const std::optional<V> found = value_of_best();
    if (!found) return std::nullopt;
    Wide low = found->template resized<Wide::kWords>();
    if (low.negative()) low = Wide{};
    const double n = static_cast<double>(pr_.weight.size());
    const double error = (n + 8) * std::ldexp(magnitude_sum.to_double() * (1 + std::ldexp(1.0, -40)), -52);
    const Wide high = low + whole_number_of(std::ceil(2 * error));
    std::string text = fixed_text_of(low, places, 8, 2);
    if (text != fixed_text_of(high, places, 8, 2)) return std::nullopt;
    return text;
  }

 private:
  static constexpr double kNone = -std::numeric_limits<double>::infinity();

  // A whole, nonnegative double as a wide number: its 53-bit significand,
  // doubled as often as its exponent says.
  static Wide whole_number_of(double x) {
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    if (exponent <= 53) return Wide(static_cast<std::int64_t>(x));
    Wide out(static_cast<std::int64_t>(std::ldexp(fraction, 53)));
    for (int i = 53; i < exponent; ++i) out += out;
    return out;
  }

  // Raises each of `count` cells to its source plus v where that is more;
  // bit j of the result tells whether cell j rose.
  static std::uint64_t raise_run(double* __restrict to, const double* __restrict from, int count, double v) {
    std::uint64_t rose = 0;
    for (int j = 0; j < count; ++j) {
      const double with = from[j] + v;
      const bool up = to[j] < with;
      to[j] = up ? with : to[j];
      rose |= std::uint64_t{up} << j;
    }
    return rose;
  }

  void note(double value, std::size_t position, std::size_t cell, bool takes_the_rest) {
    if (!(best_ < value)) return;
    best_ = value;
    best_at_ = {position, cell, takes_the_rest, true};
  }

  void run() {
    const std::size_t n = pr_.weight.size();
    const auto top = static_cast<std::ptrdiff_t>(cells_);
    auto low = static_cast<std::ptrdiff_t>(-origin_);
    cell_[static_cast<std::size_t>(low)] = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t all_fit_below = pr_.capacity - rest_.reach[i];
      const auto cut = static_cast<std::ptrdiff_t>(std::clamp<std::int64_t>(all_fit_below - origin_, 0, top));
      for (std::ptrdiff_t k = low; k < cut; ++k) {
        double& c = cell_[static_cast<std::size_t>(k)];
        if (c != kNone) note(c + total_[i], i, static_cast<std::size_t>(k), true);
        c = kNone;
      }
      low = std::max(low, cut);
      if (!(pr_.weight[i] < top)) continue;
      const auto w = static_cast<std::ptrdiff_t>(pr_.weight[i]);
      std::uint64_t* row = took_.data() + i * words_;
      const double v = value_[i];
      auto take = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        const double with = cell_[static_cast<std::size_t>(from)] + v;
        const bool up = cell_[static_cast<std::size_t>(to)] < with;
        cell_[static_cast<std::size_t>(to)] = up ? with : cell_[static_cast<std::size_t>(to)];
        row[static_cast<std::size_t>(to) / 64] |= std::uint64_t{up} << (to % 64);
      };
      if (w >= 64) {  // by words of the bits, sources and targets apart
        for (std::ptrdiff_t q = (top - 1) / 64; q >= 0 && q * 64 + 63 >= low + w; --q) {
          const std::ptrdiff_t first = std::max(q * 64, low + w), last = std::min(q * 64 + 63, top - 1);
          row[q] |= raise_run(cell_.data() + first, cell_.data() + first - w, static_cast<int>(last - first + 1), v)
                    << (first - q * 64);
        }
      } else if (w > 0) {  // heavier loads first, so each cell is read before it is written
        for (std::ptrdiff_t k = top - 1 - w; k >= low; --k) take(k, k + w);
      } else if (w < 0) {
        for (std::ptrdiff_t k = low; k < top; ++k) take(k, k + w);
        low += w;
      } else {
        for (std::ptrdiff_t k = low; k < top; ++k) take(k, k);
      }
    }
    for (std::ptrdiff_t k = low; k < top; ++k) {
      const double c = cell_[static_cast<std::size_t>(k)];
      if (c != kNone) note(c, n, static_cast<std::size_t>(k), false);
    }
  }

  // The exact value of the load found (0 for none), traced back through the
  // bits; empty where the trace does not end at the empty load.
  std::optional<V> value_of_best() const {
    V sum{0};
    if (!best_at_.found) return sum;
    if (best_at_.takes_the_rest) sum = rest_.total[best_at_.position];
    auto k = static_cast<std::int64_t>(best_at_.cell);
    for (std::size_t j = best_at_.position; j-- > 0;) {
      const auto cell = static_cast<std::size_t>(k);
      if ((took_[j * words_ + cell / 64] >> (cell % 64) & 1) == 0) continue;
      sum = sum + pr_.value[j];
      k -= pr_.weight[j];
      if (k < 0 || k >= static_cast<std::int64_t>(cells_)) return std::nullopt;
    }
    if (k != -origin_) return std::nullopt;
    return sum;
  }

  struct Where {
    std::size_t position = 0, cell = 0;
    bool takes_the_rest = false, found = false;
  };

  const Problem<std::int64_t, V>& pr_;
  const Suffixes<std::int64_t, V>& rest_;
  const std::int64_t origin_;
  const std::size_t cells_, words_;
  std::vector<double> cell_;
  std::vector<std::uint64_t> took_;
  std::vector<double> value_, total_;
  double best_ = 0;
  Where best_at_;
};

// A wide number in the narrow type (which the bounds say it fits).
template <typename Num>
Num narrow(const Wide& w) {
  if constexpr (IsWide<Num>::value) {
    return w.resized<Num::kWords>();
  } else {
    return static_cast<Num>(w.low128());
  }
}

// The finest decimal place the wide numbers are made for (see wide.h).
constexpr int kFinestPlaces = 185;

int finest_places(const std::vector<Decimal>& numbers) {
  int places = 0;
  for (const Decimal& d : numbers) places = std::max(places, d.places());
  return places;
}

Wide magnitude_sum(const std::vector<Wide>& numbers) {
  Wide sum;
  for (const Wide& x : numbers) sum += x.negative() ? -x : x;
  return sum;
}

// Whether every test sum W + w(p) lies in the Real range: a load weight W
// lies between the sum of the negative weights and 30.
bool weight_sums_in_range(const Problem<Wide, Wide>& pr) {
  Wide lightest, lowest, highest;
  for (const Wide& w : pr.weight) {
    if (w.negative()) lightest += w;
    lowest = std::min(lowest, w);
    highest = std::max(highest, w);
  }
  return !(lightest + lowest < -pr.weight_limit) && !(pr.weight_limit < pr.capacity + highest);
}

// Whether every value sum lies in the Real range: it is the sum of the
// values of some items, so it lies between the sum of the negative values
// and that of the positive ones.
bool value_sums_in_range(const Problem<Wide, Wide>& pr) {
  Wide gains, losses;
  for (const Wide& v : pr.value) (v.negative() ? losses : gains) += v;
  return !(pr.value_limit < gains) && !(losses < -pr.value_limit);
}

// Sets to 0 the values of the items that never enter a load: an item at
// least as heavy as 30 less all the other items' negative weights. Their
// values are never added, so they change no result and no sum.
void drop_values_never_added(Problem<Wide, Wide>& pr) {
  Wide lightest;
  for (const Wide& w : pr.weight) {
    if (w.negative()) lightest += w;
  }
  for (std::size_t i = 0; i < pr.weight.size(); ++i) {
    const Wide others = pr.weight[i].negative() ? lightest - pr.weight[i] : lightest;
    if (!(others + pr.weight[i] < pr.capacity)) pr.value[i] = Wide{};
  }
}

// The scaled numbers of a run, before a width is chosen for them.
struct WideProblem {
  Problem<Wide, Wide> wide;
  Wide weight_bound, value_bound;  // no sum formed is larger in magnitude
  int value_places = 0;
};

WideProblem scaled_problem(const ExactItems& items) {
  WideProblem out;
  const int wp = finest_places(items.weight);
  const int vp = finest_places(items.value);
  out.value_places = vp;
  Problem<Wide, Wide>& pr = out.wide;
  for (const Decimal& d : items.weight) pr.weight.push_back(scaled(d, wp));
  for (const Decimal& d : items.value) pr.value.push_back(scaled(d, vp));
  pr.capacity = scaled(parse_decimal("30"), wp);
  const Decimal real_max = exact_decimal(kRealMax);
  pr.weight_limit = scaled(real_max, wp);
  pr.value_limit = scaled(real_max, vp);
  drop_values_never_added(pr);
  const Wide weight_sum = magnitude_sum(pr.weight);
  const Wide value_sum = magnitude_sum(pr.value);
  pr.weights_safe = weight_sums_in_range(pr);
  pr.values_safe = value_sums_in_range(pr);
  pr.range_safe = pr.weights_safe && pr.values_safe;
  out.weight_bound = weight_sum + pr.capacity;
  out.value_bound = value_sum;
  return out;
}

template <typename W, typename V>
Problem<W, V> narrowed(const Problem<Wide, Wide>& pr) {
  Problem<W, V> out;
  for (const Wide& w : pr.weight) out.weight.push_back(narrow<W>(w));
  for (const Wide& v : pr.value) out.value.push_back(narrow<V>(v));
  out.capacity = narrow<W>(pr.capacity);
  // A limit beyond every sum is never reached; it only needs to fit.
  out.weight_limit = narrow<W>(std::min(pr.weight_limit, Wide::power_of_two(sizeof(W) * 8 - 3)));
  out.value_limit = narrow<V>(std::min(pr.value_limit, Wide::power_of_two(sizeof(V) * 8 - 3)));
  out.weights_safe = pr.weights_safe;
  out.values_safe = pr.values_safe;
  out.range_safe = pr.range_safe;
  out.top_safe = pr.top_safe;
  out.bottom_safe = pr.bottom_safe;
  return out;
}

// The memory the lists may take: about 100 MB for the three of them.
template <typename W, typename V>
std::size_t state_limit_in_memory(std::size_t state_limit) {
  return std::min(state_limit, (std::size_t{96} << 20) / (3 * sizeof(State<W, V>)));
}

// A caller that needs only the result text: the places of the value unit,
// the values' magnitude sum, and the text where it was settled without the
// exact best value.
struct TextRequest {
  int places = 0;
  Wide magnitude_sum;
  std::optional<std::string> text;
};

template <typename W, typename V>
std::optional<Wide> best_in(const Problem<W, V>& pr, std::size_t state_limit, TextRequest* request) {
  state_limit = state_limit_in_memory<W, V>(state_limit);
  if (!pr.range_safe) {
    const Range range = range_of(pr, Ceiling<V>{pr.value_limit, pr.value_limit}, state_limit);
    if (range == Range::kBeyond) runtime_error_stop(rt::kFloatOverflow);
    if (range == Range::kGaveWay) return std::nullopt;
  }
  if constexpr (IsWide<V>::value && std::is_same_v<W, std::int64_t>) {
    const Suffixes<W, V> rest(pr);
    // With negative values, no load dominates another before the last of
    // them, and the lists shrink little.
    if (request != nullptr && !rest.nonnegative[0] && ApproximateTable<V>::applies(pr, rest)) {
      request->text = ApproximateTable<V>(pr, rest).text(request->places, request->magnitude_sum);
      if (request->text) return Wide{};
    }
  }
  auto best = Engine<W, V>(pr, state_limit).run();
  if (!best) return std::nullopt;
  if constexpr (IsWide<V>::value) {
    return best->template resized<Wide::kWords>();
  } else {
    return Wide::from_int128(*best);
  }
}

// The weights in units of their greatest common divisor g (where that is
// more than 1): a load is lighter than 30 exactly when its weight in those
// units is below 30 / g rounded up, and beyond the range exactly when beyond
// the range's top / g rounded down, so the same loads are visited and the
// same sums leave the range; a table needs g times fewer cells.
std::int64_t common_divisor(const std::vector<std::int64_t>& weights) {
  std::int64_t g = 0;
  for (const std::int64_t w : weights) g = std::gcd(g, w);
  return std::max(g, std::int64_t{1});
}

template <typename V>
Problem<std::int64_t, V> in_common_units(Problem<std::int64_t, V> pr) {
  const std::int64_t g = common_divisor(pr.weight);
  if (g == 1) return pr;
  for (std::int64_t& w : pr.weight) w /= g;
  pr.capacity = (pr.capacity + g - 1) / g;
  pr.weight_limit /= g;
  return pr;
}

// The best value with values of type V and weights of one or two machine
// words where they fit.
template <typename V>
std::optional<Wide> best_with_values(const WideProblem& problem, std::size_t state_limit, TextRequest* request) {
  if (problem.weight_bound.fits_bits(61)) {
    return best_in(in_common_units(narrowed<std::int64_t, V>(problem.wide)), state_limit, request);
  }
  if (problem.weight_bound.fits_bits(124)) return best_in(narrowed<__int128, V>(problem.wide), state_limit, request);
  return best_in(narrowed<Wide, V>(problem.wide), state_limit, request);
}

// The Real range check on coarse values, in 64-bit numbers: each value v
// taken as c = floor(v / 2^shift), so that a load of k items whose coarse
// values add up to C is worth between 2^shift C and 2^shift (C + k). With the
// shift leaving 56 bits of the values' magnitude sum, a sum unsure on that
// scale lies within about 10^-15 of it from the top of the range. Needs
// weights in 64 bits (and so in range).
Range range_on_coarse_values(WideProblem& problem, std::size_t state_limit) {
  const int shift = std::max(0, problem.value_bound.magnitude_bits() - 56);
  const std::size_t limit = state_limit_in_memory<std::int64_t, std::int64_t>(state_limit);
  // Below 2^56, as the range is below the magnitude sum when it needs a check.
  const std::int64_t top = narrow<std::int64_t>(problem.wide.value_limit.shifted_down(shift));
  const auto n = static_cast<std::int64_t>(problem.wide.value.size());
  const Ceiling<std::int64_t> ceiling{top - n, top};
  Problem<Wide, Wide> coarse = problem.wide;
  Range verdict = Range::kInside;
  for (const bool down : {false, true}) {
    for (std::size_t i = 0; i < coarse.value.size(); ++i) {
      const Wide& v = problem.wide.value[i];
      coarse.value[i] = (down ? -v : v).shifted_down(shift);
    }
    const auto pr = in_common_units(narrowed<std::int64_t, std::int64_t>(coarse));
    const Range range = RangeWalk(pr, ceiling, limit).run();
    if (range == Range::kBeyond || range == Range::kGaveWay) return range;
    if (range == Range::kUnsure) verdict = range;
    (down ? problem.wide.bottom_safe : problem.wide.top_safe) = range == Range::kInside;
  }
  return verdict;
}

// Where every value equals its weight and no weight is negative: the best
// load is the heaviest lighter than 30 (every such load is visited), found by
// a bitset over the load weights in common units, however many of them the
// lists would hold.
std::optional<ExactValue> best_of_values_equal_to_weights(const ExactItems& items, const WideProblem& problem) {
  if (items.weight != items.value) return std::nullopt;
  if (std::any_of(items.weight.begin(), items.weight.end(), [](const Decimal& w) { return w.negative; })) {
    return std::nullopt;
  }
  if (!problem.wide.weights_safe || !problem.weight_bound.fits_bits(61)) return std::nullopt;
  const auto pr = narrowed<std::int64_t, std::int64_t>(problem.wide);
  const std::int64_t g = common_divisor(pr.weight);
  const std::int64_t capacity = (pr.capacity + g - 1) / g;
  if (capacity > kMaxSubsetSumCapacity) return std::nullopt;
  std::vector<std::int64_t> weights;
  for (const std::int64_t w : pr.weight) weights.push_back(w / g);
  return ExactValue{Wide(largest_subset_sum_below(weights, capacity) * g), problem.value_places};
}

}  // namespace

ExactItems exact_items_of(const Items& items) {
  ExactItems out;
  for (int p = 1; p <= items.item_count; ++p) {
    out.weight.push_back(exact_decimal(items.weight[static_cast<std::size_t>(p)]));
    out.value.push_back(exact_decimal(items.value[static_cast<std::size_t>(p)]));
  }
  return out;
}

namespace {

// The best value, or with a request, possibly only its text.
std::optional<ExactValue> best_value_or_text(const ExactItems& items, std::size_t state_limit, TextRequest* request) {
  if (finest_places(items.weight) > kFinestPlaces || finest_places(items.value) > kFinestPlaces) return std::nullopt;
  WideProblem problem = scaled_problem(items);
  if (auto heaviest = best_of_values_equal_to_weights(items, problem)) return heaviest;
  if (!problem.wide.range_safe && problem.wide.weights_safe && problem.weight_bound.fits_bits(61)) {
    switch (range_on_coarse_values(problem, state_limit)) {
      case Range::kInside: problem.wide.values_safe = problem.wide.range_safe = true; break;
      case Range::kBeyond: runtime_error_stop(rt::kFloatOverflow);
      case Range::kGaveWay: return std::nullopt;
      case Range::kUnsure: break;  // the walk on exact numbers decides
    }
  }
  // Sums of up to three of the bounds stay within the narrow type, and a
  // table's `none` below all of them.
  if (request != nullptr) {
    request->places = problem.value_places;
    request->magnitude_sum = problem.value_bound;
  }
  std::optional<Wide> best;
  if (!problem.weight_bound.fits_bits(Wide::kWords * 64 - 4)) {
    return std::nullopt;
  } else if (problem.value_bound.fits_bits(61)) {
    best = best_with_values<std::int64_t>(problem, state_limit, request);
  } else if (problem.value_bound.fits_bits(124)) {
    best = best_with_values<__int128>(problem, state_limit, request);
  } else if (problem.value_bound.fits_bits(188)) {
    best = best_with_values<BasicWide<3>>(problem, state_limit, request);
  } else if (problem.value_bound.fits_bits(Wide::kWords * 64 - 4)) {
    best = best_with_values<Wide>(problem, state_limit, request);
  }
  if (!best) return std::nullopt;
  return ExactValue{*best, problem.value_places};
}

}  // namespace

std::optional<ExactValue> exact_best_value(const ExactItems& items, std::size_t state_limit) {
  return best_value_or_text(items, state_limit, nullptr);
}

std::optional<std::string> exact_best_text(const ExactItems& items, std::size_t state_limit) {
  TextRequest request;
  const std::optional<ExactValue> best = best_value_or_text(items, state_limit, &request);
  if (request.text) return request.text;
  if (!best) return std::nullopt;
  return exact_result_text(*best);
}

ExactValue exact_value_of(Real v) {
  const Decimal d = exact_decimal(v);
  return {scaled(d, d.places()), d.places()};
}

std::string exact_result_text(const ExactValue& best) { return fixed_text_of(best.units, best.places, 8, 2); }

}  // namespace etudes::knapsack
