/*
 * Turns the data file into one line of console text. The reader parses the numbers while a
 * recording source keeps their raw text, and the item tokens are then parsed a second time as
 * exact decimals. The exact engine is asked first, and the floating-point search runs just when
 * that engine gives no text.
 */
#include "knapsack/knapsack.h"

#include <memory>

#include "common/number_text.h"
#include "common/stop.h"
#include "knapsack/progress.h"
#include "knapsack/tokens.h"

namespace etudes::knapsack {

bool read_items(TextInput& in, Items& items) {
  items.item_count = in.read_int16();
  // Checked before the loops, because N bounds the indexes into arrays that end at entry 100.
  if (items.item_count < kMinItems || items.item_count > kMaxItems) return false;
  for (i16 p = 1; p <= items.item_count; ++p) items.weight[p] = in.read_real();
  for (i16 p = 1; p <= items.item_count; ++p) items.value[p] = in.read_real();
  return true;
}

namespace {

// The exact value of a token that reads as `held`.
Decimal exact_token_value(const std::string& token, Real held) {
  double read = 0;
  if (token.empty()) return {};
  if (!parse_real_token(token, &read) || read != held) return exact_decimal(held);
  return parse_decimal(token);
}

}  // namespace

ExactItems exact_items_from_tokens(const Items& items, std::string_view recorded) {
  const auto n = static_cast<std::size_t>(items.item_count);
  // Weights are tokens 0 to n - 1 and values n to 2n - 1, so with N = 3 item 1 owns tokens 0 and
  // 3.
  const std::vector<std::string> tokens = real_tokens_after_count(recorded, 2 * n);
  ExactItems exact;
  for (std::size_t i = 0; i < n; ++i) {
    exact.weight.push_back(exact_token_value(tokens[i], items.weight[i + 1]));
    exact.value.push_back(exact_token_value(tokens[n + i], items.value[i + 1]));
  }
  return exact;
}

std::string best_value_text(const Items& items, const ExactItems& exact) {
  if (auto text = exact_best_text(exact)) return *text;
  // Destroyed on return, so the progress line is cleared before the caller writes the result.
  TerminalProgress progress;
  return result_text(depth_first_search(items, &progress));
}

std::string result_text(Real best) { return fixed_text(best, 8, 2); }

int run(Io& io) {
  int error = 0;
  std::unique_ptr<ByteSource> file = io.files.open_read(kDataFile, &error);
  if (!file) runtime_error_stop(error);
  std::string recorded;
  TextInput in(std::make_unique<RecordingSource>(std::move(file), &recorded));
  Items items;
  if (!read_items(in, items)) end_program(kExitBadCount);
  in.close();
  io.console.write_line(best_value_text(items, exact_items_from_tokens(items, recorded)));
  return 0;
}

}  // namespace etudes::knapsack
