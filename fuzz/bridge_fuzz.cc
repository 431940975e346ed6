// bridge over any input.txt, against the escorted total computed here in wide
// integers and cut to 16 bits at the end: the same answer and total, the
// refusal of a person count outside the table, error 106 for a bad token;
// output.txt is written whole or not at all.
#include <cstdint>
#include <vector>

#include "bridge/bridge.h"
#include "common/number_text.h"
#include "common/stop.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "testkit/memory_io.h"

namespace {

using etudes::fuzz::Expected;

Expected model(const std::string& text) {
  etudes::TextInput in(std::make_unique<etudes::MemorySource>(text));
  try {
    const etudes::i16 n = in.read_int16();
    if (n < 1 || n > 10) return {etudes::bridge::kExitBadCount, {}};
    const etudes::i16 limit = in.read_int16();
    std::vector<std::int64_t> a(n + 1);
    for (int i = 1; i <= n; ++i) a[i] = in.read_int16();
    std::int64_t total = a[n];
    if (n >= 3) {
      total = (n - 2) * a[1];
      for (int i = 2; i <= n; ++i) total += a[i];
    }
    const etudes::i16 wrapped = etudes::wrap16(total);
    return {0, std::string(wrapped <= limit ? "Yes" : "No") + "\r\n" + etudes::decimal_text(wrapped)};
  } catch (const etudes::RuntimeErrorStop& stop) {
    return {stop.code, {}};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string text(bytes(data, size));
  check_data_file_run(etudes::bridge::run, text, {0, etudes::bridge::kExitBadCount}, model(text), "the crossing rule");
  return 0;
}
