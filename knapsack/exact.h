// The knapsack result computed exactly and fast: the best value among the
// loads that the depth-first search visits, with the weights and values taken
// at their exact decimal values and every sum exact.
//
// Which loads the search visits. Write a node (p, W) for the search about to
// decide item p with load weight W, and M(p) for the largest of the sums
// w(p), w(p) + w(p+1), ..., w(p) + ... + w(N) (so M(p) = w(p) + max(0, M(p+1))).
// The fill puts p in when W + w(p) < 30 and goes on with (p+1, W + w(p)), else
// marks it left out and goes on with (p+1, W). The backtrack removes the
// trailing run of items in the load and switches the last item q that has a
// left-out item after it; the fill then goes on with (q+1, W without q). So
// after the loads that take q, those that leave it out are visited exactly
// when the last load taking q leaves some later item out.
//   Claim: the last load visited under (p, W) takes every item from p on if
//   and only if W + M(p) < 30. By induction from p = N+1 (nothing to take):
//   if p does not fit, it is left out; if it fits and the last load under
//   (p+1, W + w(p)) takes everything, the loads leaving p out are not
//   visited and the last load takes everything from p; otherwise they are,
//   and the last load leaves p out. Hence "everything" holds exactly when
//   W + w(p) < 30 and W + w(p) + M(p+1) < 30, that is W + M(p) < 30.
// So the loads visited under (p, W) are:
//   - W + M(p) < 30: one load, every item from p on (each prefix fits);
//   - else W + w(p) < 30: those under (p+1, W + w(p)) with p, then (the
//     claim for (p+1, W + w(p)) fails, as W + M(p) >= 30) those under
//     (p+1, W) without p;
//   - else: those under (p+1, W) without p.
// The result is 0 or the best value of such a load, whichever is larger (the
// best value starts at 0 and rises only to a larger value). For nonnegative
// numbers this is the best load lighter than 30; with negative ones it is
// what the steps give.
//
// The engine walks this tree breadth-first, one position at a time, keeping
// the distinct load weights W that reach position p (each with the largest
// value that reaches it, since what follows depends on W alone). Loads that
// take everything from p on end at once. It drops loads that cannot beat the
// best value known, and, while the values still to come are nonnegative,
// loads that are no lighter than another worth at least as much (then the
// best value from (p, W) falls as W grows, again by induction on p). The list
// never holds more than one load per weight unit (the finest decimal place of
// any weight, times the weights' greatest common divisor) between the
// lightest possible load and 30; once it fills a good part of that span, the
// rest goes through a table with one cell per weight unit, updated in place
// item by item. Weights and values are 64-, 128-, 192- or 768-bit whole
// numbers, each the narrowest that bounds on its sums allow. Where every value
// equals its weight and no weight is negative, the best load is the heaviest
// one below 30, and a bitset over the load weights finds it.
//
// The sums the search forms are W + w(p) at every node (taken or not), the
// running values at every item taken, and the differences of the backtrack,
// which are earlier sums again; any of them beyond the Real range (the exact
// value of kRealMax) is the run-time error stop 205, whichever load it
// belongs to. Where the weights' magnitudes, or the positive and the negative
// values of the items that can be taken at all, cannot add up to that much,
// nothing is checked. Otherwise the range is settled before the best value is
// searched, by a walk over the same tree that checks the largest value sum
// formed at each position against the top of the range (and, over the
// negated values, the smallest against the bottom), dropping loads that can
// no longer reach it: first on 64-bit coarse values (each divided by one
// power of two and rounded down, so that a load's coarse sum brackets its
// value), then, only where that leaves a sum unsure, on exact numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "knapsack/decimal.h"
#include "knapsack/search.h"

namespace etudes::knapsack {

// Items 1 to N (at index 0 to N-1) at their exact values.
struct ExactItems {
  std::vector<Decimal> weight;
  std::vector<Decimal> value;
};

// The exact values of the doubles held in `items`.
ExactItems exact_items_of(const Items& items);

// A number of whole units of 10^-places.
struct ExactValue {
  Wide units;
  int places = 0;
};

// The engine gives way when this many distinct load weights reach one
// position, or before its lists pass about 100 MB (2 M weights with 64-bit
// numbers, fewer with wider ones).
constexpr std::size_t kDefaultStateLimit = std::size_t{1} << 22;

// The best value as described above; empty when the engine gives way (or a
// number has a decimal place finer than 10^-185, which neither a token nor
// a Real in range has). A sum beyond the Real range is the run-time error
// stop 205.
std::optional<ExactValue> exact_best_value(const ExactItems& items, std::size_t state_limit = kDefaultStateLimit);

// The result line for an exact value (fixed-point text, 2 decimals in 8).
std::string exact_result_text(const ExactValue& best);

// exact_result_text of exact_best_value, settled sooner where the values
// need more than two machine words: a table of doubles finds a load whose
// exact value lies within a proven bound of the best, and where both ends of
// that bound give one text, that text is the result.
std::optional<std::string> exact_best_text(const ExactItems& items, std::size_t state_limit = kDefaultStateLimit);

// The exact value of a Real, so that a result of the search can be written
// by the same rounding rule.
ExactValue exact_value_of(Real v);

}  // namespace etudes::knapsack
