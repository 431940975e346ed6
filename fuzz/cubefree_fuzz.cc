// cubefree over any typed input: a length from 2 to 1000 gives "Yes" and a
// sequence of that many digits 0 and 1 without three equal adjacent blocks
// (checked here over every block length and place); other lengths end with
// code 1, a bad token with 106.
#include "common/cp866.h"
#include "common/text_input.h"
#include "cubefree/cubefree.h"
#include "fuzz/harness.h"
#include "testkit/memory_io.h"

namespace {

bool has_cube(const std::string& s) {
  for (std::size_t k = 1; 3 * k <= s.size(); ++k) {
    for (std::size_t i = 0; i + 3 * k <= s.size(); ++i) {
      if (s.compare(i, k, s, i + k, k) == 0 && s.compare(i, k, s, i + 2 * k, k) == 0) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string typed(bytes(data, size));
  Outcome o = run_twice(etudes::cubefree::run, typed, {});
  expect_exit_code(o, {0, 1}, {106});
  if (o.exit_code == 106) return 0;

  etudes::TextInput in(std::make_unique<etudes::MemorySource>(typed));
  const etudes::i16 length = in.read_int16();
  const std::string prompt = "Введите длину последовательности:";
  std::string console = etudes::cp866::to_utf8(o.console);
  if (length < 2 || length > 1000) {
    if (o.exit_code != 1 || console != prompt) fail("a length out of range was not refused", o);
    return 0;
  }
  const std::string head = prompt + "Yes\r\n";
  if (o.exit_code != 0 || console.compare(0, head.size(), head) != 0) fail("no sequence found", o);
  std::string sequence = console.substr(head.size());
  if (sequence.size() != static_cast<std::size_t>(length) ||
      sequence.find_first_not_of("01") != std::string::npos || sequence[0] != '0' || has_cube(sequence)) {
    fail("the sequence is not one of that length without three equal blocks", o);
  }
  return 0;
}
