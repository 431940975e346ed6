#include "knapsack/exact.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "common/real.h"
#include "common/stop.h"

namespace etudes::knapsack {

namespace {

// The numbers of one run in whole units (the weights in the finest decimal
// place of any weight, the values in that of any value).
template <typename Num>
struct Problem {
  std::vector<Num> weight, value;
  Num capacity{};
  Num weight_limit{}, value_limit{};  // the Real range in each unit
  bool weights_safe = false;          // no weight sum can leave that range
  bool values_safe = false;           // no value sum can
  bool range_safe = false;            // neither
};

// What the rest of the items, from position i on, can do to a load.
template <typename Num>
struct Suffixes {
  std::vector<Num> reach;          // M(i): the largest prefix sum of the weights
  std::vector<Num> weight_trough;  // the smallest prefix sum of the weights
  std::vector<Num> total;          // the sum of the values
  std::vector<Num> value_peak;     // the largest prefix sum of the values
  std::vector<Num> value_trough;   // the smallest prefix sum of the values
  std::vector<Num> gain_bound;     // the sum of the positive values
  std::vector<bool> nonnegative;   // no negative value
  Num lightest{};                  // the sum of all negative weights

  explicit Suffixes(const Problem<Num>& pr) {
    const std::size_t n = pr.weight.size();
    reach = weight_trough = total = value_peak = value_trough = gain_bound = std::vector<Num>(n + 1, Num{0});
    nonnegative.assign(n + 1, true);
    const Num zero{0};
    for (std::size_t i = n; i-- > 0;) {
      const Num& w = pr.weight[i];
      const Num& v = pr.value[i];
      reach[i] = w + std::max(zero, reach[i + 1]);
      weight_trough[i] = w + std::min(zero, weight_trough[i + 1]);
      total[i] = v + total[i + 1];
      value_peak[i] = v + std::max(zero, value_peak[i + 1]);
      value_trough[i] = v + std::min(zero, value_trough[i + 1]);
      gain_bound[i] = std::max(zero, v) + gain_bound[i + 1];
      nonnegative[i] = !(v < zero) && nonnegative[i + 1];
      lightest = lightest + std::min(zero, w);
    }
  }
};

// The loads that reach one position with one weight.
template <typename Num>
struct State {
  Num weight;
  Num best;   // the largest value among them
  Num worst;  // the smallest
};

// The number types of one or two machine words, on which a table of values
// indexed by weight works.
template <typename Num>
constexpr bool kMachineWord = std::is_same_v<Num, std::int64_t> || std::is_same_v<Num, __int128>;

template <typename Num>
class Engine {
 public:
  Engine(const Problem<Num>& pr, std::size_t state_limit)
      : pr_(pr), rest_(pr), limit_(state_limit), weight_floor_(-pr.weight_limit), value_floor_(-pr.value_limit) {}

  std::optional<Num> run() {
    states_ = {{Num{0}, Num{0}, Num{0}}};
    for (std::size_t i = 0; i < pr_.weight.size(); ++i) {
      step(i);
      if (pr_.range_safe) prune(i + 1);
      if (states_.size() > limit_) return std::nullopt;
      if constexpr (kMachineWord<Num>) {
        if (table_pays(i + 1)) return finish_in_table(i + 1);
      }
    }
    for (const State<Num>& s : states_) record(s.best);
    return best_;
  }

 private:
  void record(const Num& value) { best_ = std::max(best_, value); }

  void check_weight(const Num& sum) const {
    if (pr_.weight_limit < sum || sum < weight_floor_) runtime_error_stop(rt::kFloatOverflow);
  }
  void check_value(const Num& high, const Num& low) const {
    if (pr_.value_limit < high || low < value_floor_) runtime_error_stop(rt::kFloatOverflow);
  }

  // The loads from which every item from i on fits: they take all of them.
  void take_everything(const State<Num>& s, std::size_t i) {
    if (!pr_.weights_safe) check_weight(s.weight + rest_.weight_trough[i]);  // the prefix sums stay below 30
    if (!pr_.values_safe) check_value(s.best + rest_.value_peak[i], s.worst + rest_.value_trough[i]);
    record(s.best + rest_.total[i]);
  }

  // Position i decided for every load in the list (sorted by weight).
  void step(std::size_t i) {
    const Num& w = pr_.weight[i];
    const Num& v = pr_.value[i];
    const Num all_fit_below = pr_.capacity - rest_.reach[i];
    std::size_t first = 0;
    for (; first < states_.size() && states_[first].weight < all_fit_below; ++first) {
      take_everything(states_[first], i);
    }
    taken_.clear();
    for (std::size_t k = first; k < states_.size(); ++k) {
      const State<Num>& s = states_[k];
      const Num with = s.weight + w;
      if (!pr_.weights_safe) check_weight(with);
      if (!(with < pr_.capacity)) {
        if (pr_.weights_safe) break;  // heavier loads do not fit either
        continue;
      }
      State<Num> in{with, s.best + v, s.worst + v};
      if (!pr_.values_safe) check_value(in.best, in.worst);
      taken_.push_back(in);
    }
    merge(first);
  }

  // The loads that leave item i out (states_ from `first`) and those that
  // take it (taken_), as one list by weight, one entry per weight.
  void merge(std::size_t first) {
    next_.clear();
    std::size_t a = first, b = 0;
    while (a < states_.size() || b < taken_.size()) {
      const bool from_a = b == taken_.size() || (a < states_.size() && states_[a].weight < taken_[b].weight);
      const State<Num>& s = from_a ? states_[a++] : taken_[b++];
      if (!next_.empty() && next_.back().weight == s.weight) {
        next_.back().best = std::max(next_.back().best, s.best);
        next_.back().worst = std::min(next_.back().worst, s.worst);
      } else {
        next_.push_back(s);
      }
    }
    states_.swap(next_);
  }

  // Drops the loads at position i that cannot change the result.
  void prune(std::size_t i) {
    if (rest_.nonnegative[i]) {
      // Each load still ends in one worth at least its value; a load no
      // lighter than another and worth no more does no better than it.
      std::size_t kept = 0;
      for (const State<Num>& s : states_) {
        if (kept > 0 && !(states_[kept - 1].best < s.best)) continue;
        states_[kept++] = s;
      }
      states_.resize(kept);
      for (const State<Num>& s : states_) record(s.best);
    }
    const Num& gain = rest_.gain_bound[i];
    std::erase_if(states_, [&](const State<Num>& s) { return !(best_ < s.best + gain); });
  }

  // Whether the rest is better done in a table with one cell per weight unit
  // from the lightest possible load weight up to 30: when no sum can leave
  // the Real range (nothing to check per load), the table is small, and the
  // list fills a good part of the weights that its loads span.
  bool table_pays(std::size_t i) const {
    if (!pr_.range_safe || states_.empty() || i == pr_.weight.size()) return false;
    const Num cells = pr_.capacity - rest_.lightest;
    const Num span = pr_.capacity - states_.front().weight;
    return cells <= Num{kTableCells} && span <= Num{16} * static_cast<Num>(states_.size());
  }

  // Positions i to N through the table: cell W holds the best value of the
  // loads of weight W, or `none` (far below any value: the values' bound is
  // below a quarter of it, so `none` plus values stays far below too).
  Num finish_in_table(std::size_t i) {
    const std::size_t n = pr_.weight.size();
    const Num origin = rest_.lightest;
    const Num none = -(Num{1} << (sizeof(Num) * 8 - 3));
    std::vector<Num> cell(static_cast<std::size_t>(pr_.capacity - origin), none);
    for (const State<Num>& s : states_) cell[static_cast<std::size_t>(s.weight - origin)] = s.best;
    const auto top = static_cast<std::ptrdiff_t>(cell.size());  // the cell of weight 30
    auto low = static_cast<std::ptrdiff_t>(states_.front().weight - origin);
    for (; i < n; ++i) {
      // The loads from which everything fits end here.
      const Num all_fit_below = pr_.capacity - rest_.reach[i];
      const auto cut = static_cast<std::ptrdiff_t>(std::clamp(all_fit_below - origin, Num{0}, static_cast<Num>(top)));
      for (std::ptrdiff_t k = low; k < cut; ++k) {
        if (cell[static_cast<std::size_t>(k)] > none / 2) record(cell[static_cast<std::size_t>(k)] + rest_.total[i]);
        cell[static_cast<std::size_t>(k)] = none;
      }
      low = std::max(low, cut);
      if (!(pr_.weight[i] < static_cast<Num>(top))) continue;  // it fits no load
      const auto w = static_cast<std::ptrdiff_t>(pr_.weight[i]);
      const Num v = pr_.value[i];
      Num* c = cell.data();
      if (w > 0) {  // heavier loads first, so each cell is read before it is written
        for (std::ptrdiff_t k = top - 1 - w; k >= low; --k) c[k + w] = std::max(c[k + w], c[k] + v);
      } else if (w < 0) {
        for (std::ptrdiff_t k = low; k < top; ++k) c[k + w] = std::max(c[k + w], c[k] + v);
        low += w;
      } else {
        for (std::ptrdiff_t k = low; k < top; ++k) c[k] = std::max(c[k], c[k] + v);
      }
    }
    for (std::ptrdiff_t k = low; k < top; ++k) {
      if (cell[static_cast<std::size_t>(k)] > none / 2) record(cell[static_cast<std::size_t>(k)]);
    }
    return best_;
  }

  static constexpr long kTableCells = 1L << 23;

  const Problem<Num>& pr_;
  const Suffixes<Num> rest_;
  const std::size_t limit_;
  const Num weight_floor_, value_floor_;  // the lower ends of the Real range
  std::vector<State<Num>> states_, next_, taken_;
  Num best_{0};
};

template <typename Num>
struct IsWide : std::false_type {};
template <int Words>
struct IsWide<BasicWide<Words>> : std::true_type {};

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
bool weight_sums_in_range(const Problem<Wide>& pr) {
  Wide lightest, lowest, highest;
  for (const Wide& w : pr.weight) {
    if (w.negative()) lightest += w;
    lowest = std::min(lowest, w);
    highest = std::max(highest, w);
  }
  return !(lightest + lowest < -pr.weight_limit) && !(pr.weight_limit < pr.capacity + highest);
}

// Sets to 0 the values of the items that never enter a load: an item at
// least as heavy as 30 less all the other items' negative weights. Their
// values are never added, so they change no result and no sum.
void drop_values_never_added(Problem<Wide>& pr) {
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
  Problem<Wide> wide;
  Wide weight_bound, value_bound;  // no sum formed is larger in magnitude
  int value_places = 0;
};

WideProblem scaled_problem(const ExactItems& items) {
  WideProblem out;
  const int wp = finest_places(items.weight);
  const int vp = finest_places(items.value);
  out.value_places = vp;
  Problem<Wide>& pr = out.wide;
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
  pr.values_safe = !(pr.value_limit < value_sum);
  pr.range_safe = pr.weights_safe && pr.values_safe;
  out.weight_bound = weight_sum + pr.capacity;
  out.value_bound = value_sum;
  return out;
}

template <typename Num>
Problem<Num> narrowed(const Problem<Wide>& pr) {
  Problem<Num> out;
  for (const Wide& w : pr.weight) out.weight.push_back(narrow<Num>(w));
  for (const Wide& v : pr.value) out.value.push_back(narrow<Num>(v));
  out.capacity = narrow<Num>(pr.capacity);
  // A limit beyond every sum is never reached; it only needs to fit.
  const Wide ceiling = Wide::power_of_two(sizeof(Num) * 8 - 3);
  out.weight_limit = narrow<Num>(std::min(pr.weight_limit, ceiling));
  out.value_limit = narrow<Num>(std::min(pr.value_limit, ceiling));
  out.weights_safe = pr.weights_safe;
  out.values_safe = pr.values_safe;
  out.range_safe = pr.range_safe;
  return out;
}

template <typename Num>
std::optional<Wide> best_in(const Problem<Num>& pr, std::size_t state_limit) {
  const std::size_t memory_limit = (std::size_t{96} << 20) / (3 * sizeof(State<Num>));
  auto best = Engine<Num>(pr, std::min(state_limit, memory_limit)).run();
  if (!best) return std::nullopt;
  if constexpr (IsWide<Num>::value) {
    return best->template resized<Wide::kWords>();
  } else {
    return Wide::from_int128(*best);
  }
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

std::optional<ExactValue> exact_best_value(const ExactItems& items, std::size_t state_limit) {
  if (finest_places(items.weight) > kFinestPlaces || finest_places(items.value) > kFinestPlaces) return std::nullopt;
  const WideProblem problem = scaled_problem(items);
  // Sums of up to three of the bounds stay within the narrow type, and a
  // table's `none` below all of them.
  std::optional<Wide> best;
  if (problem.weight_bound.fits_bits(61) && problem.value_bound.fits_bits(61)) {
    best = best_in(narrowed<std::int64_t>(problem.wide), state_limit);
  } else if (problem.weight_bound.fits_bits(124) && problem.value_bound.fits_bits(124)) {
    best = best_in(narrowed<__int128>(problem.wide), state_limit);
  } else if (problem.weight_bound.fits_bits(188) && problem.value_bound.fits_bits(188)) {
    best = best_in(narrowed<BasicWide<3>>(problem.wide), state_limit);
  } else if (problem.weight_bound.fits_bits(Wide::kWords * 64 - 4) && problem.value_bound.fits_bits(Wide::kWords * 64 - 4)) {
    best = best_in(problem.wide, state_limit);
  }
  if (!best) return std::nullopt;
  return ExactValue{*best, problem.value_places};
}

ExactValue exact_value_of(Real v) {
  const Decimal d = exact_decimal(v);
  return {scaled(d, d.places()), d.places()};
}

std::string exact_result_text(const ExactValue& best) { return fixed_text_of(best.units, best.places, 8, 2); }

}  // namespace etudes::knapsack
