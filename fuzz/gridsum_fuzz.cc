// gridsum over any input.txt, against the room formulas computed here in
// wide integers and cut to 16 bits only at the end (the same values, since
// the 16-bit operations wrap): the same three counts, the refusal of a list
// longer than the tables, error 106 for a bad token; output.txt is written
// whole or not at all.
#include <cstdint>
#include <vector>

#include "common/number_text.h"
#include "common/stop.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "gridsum/gridsum.h"
#include "testkit/memory_io.h"

namespace {

using etudes::fuzz::Expected;

Expected model(const std::string& text) {
  using etudes::i16;
  etudes::TextInput in(std::make_unique<etudes::MemorySource>(text));
  try {
    const i16 a = in.read_int16(), b = in.read_int16(), m = in.read_int16(), n = in.read_int16();
    in.skip_line();
    if (m > 1000 || n > 1000) return {etudes::gridsum::kExitTooMany, {}};
    std::vector<std::int64_t> columns, rows;
    for (int k = 0; k < m; ++k) columns.push_back(in.read_int16());
    in.skip_line();
    for (int k = 0; k < n; ++k) rows.push_back(in.read_int16());
    std::int64_t border = 0, inner = 0, line = std::int64_t{a} + b - 1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      for (std::size_t j = 1; j < columns.size(); ++j) {
        const std::int64_t w = columns[j] - columns[j - 1] - 1, h = rows[i] - rows[i - 1] - 1;
        const std::int64_t ring = (w + h) * 2 - 4;
        border += ring;
        inner += w * h - ring;
        line += w + h + 1;
      }
    }
    using etudes::decimal_text;
    using etudes::wrap16;
    return {0, decimal_text(wrap16(border)) + " " + decimal_text(wrap16(inner)) + " " + decimal_text(wrap16(line))};
  } catch (const etudes::RuntimeErrorStop& stop) {
    return {stop.code, {}};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string text(bytes(data, size));
  check_data_file_run(etudes::gridsum::run, text, {0, etudes::gridsum::kExitTooMany}, model(text), "the room formulas");
  return 0;
}
