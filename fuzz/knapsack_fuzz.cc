// knapsack over rukzak.dat with a small item count, so that a search stays
// short: the first input byte picks the count (2 to 14, or one of the counts
// the program refuses), the rest is the text of the weights and values. The
// run ends with the result line, the refusal (code 1, nothing written), or
// error 106 or 205; wherever the search's sums are exact, the exact engine
// gives the very result the depth-first search gives (and so does the program
// when the tokens spell those numbers); for whole nonnegative numbers the
// result is the best over all subsets.
#include <optional>
#include <regex>

#include "common/number_text.h"
#include "common/stop.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "knapsack/exact.h"
#include "knapsack/knapsack.h"
#include "knapsack/tokens.h"
#include "testkit/memory_io.h"

namespace {

using etudes::knapsack::Items;
using etudes::Real;

const char* const kRefusedCounts[] = {"1", "0", "-1", "101", "32768", "-32767", "65538"};

std::string count_token(std::uint8_t pick) {
  if (pick < 7 * 4) return kRefusedCounts[pick / 4];
  return std::to_string(2 + pick % 13);
}

// The result line of `search`, or the number of the run-time error stop it
// ends with.
template <typename Search>
std::pair<int, std::string> outcome_of(Search search) {
  try {
    return {0, search()};
  } catch (const etudes::RuntimeErrorStop& stop) {
    return {stop.code, ""};
  }
}

// Where the search's sums are exact and every token spells the very number
// its Real holds, the program's result (from the exact engine) is the
// search's own; and the exact engine agrees with the search on those items.
void compare_engines(const std::string& file, const etudes::fuzz::Outcome& program) {
  Items items;
  std::string recorded;
  etudes::TextInput in(std::make_unique<etudes::knapsack::RecordingSource>(
      std::make_unique<etudes::MemorySource>(file), &recorded));
  try {
    if (!etudes::knapsack::read_items(in, items)) return;
  } catch (const etudes::RuntimeErrorStop&) {
    return;
  }
  if (!etudes::knapsack::search_sums_exact(items)) return;
  const etudes::knapsack::ExactItems held = etudes::knapsack::exact_items_of(items);
  auto exact = outcome_of([&] { return etudes::knapsack::best_value_text(items, held); });
  // The search's result written by the exact engine's rounding rule.
  auto search = outcome_of([&] {
    return etudes::knapsack::exact_result_text(
        etudes::knapsack::exact_value_of(etudes::knapsack::depth_first_search(items)));
  });
  if (exact != search) {
    std::fprintf(stderr, "exact %d %s, search %d %s\n", exact.first, exact.second.c_str(), search.first,
                 search.second.c_str());
    etudes::fuzz::fail("the exact engine and the search disagree");
  }
  const etudes::knapsack::ExactItems spelt = etudes::knapsack::exact_items_from_tokens(items, recorded);
  if (spelt.weight != held.weight || spelt.value != held.value) return;
  const bool same = search.first == 0 ? program.exit_code == 0 && program.console == search.second + "\r\n"
                                      : program.exit_code == search.first;
  if (!same) etudes::fuzz::fail("the program and the search disagree", program);
}

// For whole, nonnegative weights and values below 2^40 (every sum exact), the
// best value over all subsets lighter than 30, by trying them all; -1 for
// other items.
Real brute_force_best(const Items& items) {
  const int n = items.item_count;
  for (int i = 1; i <= n; ++i) {
    for (Real v : {items.weight[i], items.value[i]}) {
      if (!(v >= 0 && v < 1099511627776.0 && v == static_cast<Real>(static_cast<long long>(v)))) return -1;
    }
  }
  Real best = 0;
  for (unsigned subset = 0; subset < (1u << n); ++subset) {
    Real weight = 0, value = 0;
    for (int i = 1; i <= n; ++i) {
      if (subset & (1u << (i - 1))) weight += items.weight[i], value += items.value[i];
    }
    if (weight < etudes::knapsack::kCapacity && value > best) best = value;
  }
  return best;
}

// The result line of the program for these items, when brute force can tell
// (and the tokens spell the Reals held: a token below the Real range keeps
// its value in the program).
std::optional<std::string> expected_line(const std::string& file) {
  Items items;
  std::string recorded;
  etudes::TextInput in(std::make_unique<etudes::knapsack::RecordingSource>(
      std::make_unique<etudes::MemorySource>(file), &recorded));
  try {
    if (!etudes::knapsack::read_items(in, items)) return std::nullopt;
  } catch (const etudes::RuntimeErrorStop&) {
    return std::nullopt;
  }
  const etudes::knapsack::ExactItems held = etudes::knapsack::exact_items_of(items);
  const etudes::knapsack::ExactItems spelt = etudes::knapsack::exact_items_from_tokens(items, recorded);
  if (spelt.weight != held.weight || spelt.value != held.value) return std::nullopt;
  Real best = brute_force_best(items);
  if (best < 0) return std::nullopt;
  return etudes::fixed_text(best, 8, 2) + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  if (size == 0) return 0;
  std::string file = count_token(data[0]) + " " + std::string(bytes(data + 1, size - 1));
  Outcome o = run_twice(etudes::knapsack::run, {}, {{"rukzak.dat", file}});
  expect_exit_code(o, {0, 1}, {106, 205});
  if (o.files.size() != 1) fail("a file left behind", o);
  static const std::regex result(" *-?[0-9]+\\.[0-9]{2}\r\n");
  if (o.exit_code == 0 && !(o.console.size() >= 10 && std::regex_match(o.console, result))) {
    fail("no result line", o);
  }
  if (o.exit_code == 1 && !o.console.empty()) fail("a refused count with output", o);
  compare_engines(file, o);
  if (auto line = expected_line(file); line && o.console != *line) fail("another best value than all subsets give", o);
  return 0;
}
