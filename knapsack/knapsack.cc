#include "knapsack/knapsack.h"

#include <memory>

#include "common/number_text.h"
#include "common/stop.h"
#include "knapsack/exact.h"

namespace etudes::knapsack {

bool read_items(TextInput& in, Items& items) {
  items.item_count = in.read_int16();
  if (items.item_count < kMinItems || items.item_count > kMaxItems) return false;
  for (i16 p = 1; p <= items.item_count; ++p) items.weight[p] = in.read_real();
  for (i16 p = 1; p <= items.item_count; ++p) items.value[p] = in.read_real();
  return true;
}

Real best_value(const Items& items) {
  if (auto exact = exact_best_value(items)) return *exact;
  return depth_first_search(items);
}

std::string result_text(Real best) { return fixed_text(best, 8, 2); }

int run(Io& io) {
  int error = 0;
  std::unique_ptr<ByteSource> file = io.files.open_read(kDataFile, &error);
  if (!file) runtime_error_stop(error);
  TextInput in(std::move(file));
  Items items;
  if (!read_items(in, items)) end_program(kExitBadCount);
  in.close();
  io.console.write_line(result_text(best_value(items)));
  return 0;
}

}  // namespace etudes::knapsack
