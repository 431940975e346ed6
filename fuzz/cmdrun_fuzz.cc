// cmdrun over any input.txt, against a plain model of the command machine
// (here on the first line as line reading gives it): the same result for
// every text, every run ends (the step limit holds), and output.txt is
// written whole.
#include "cmdrun/cmdrun.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "testkit/memory_io.h"

namespace {

// The hit count of `text`, or -1 for a failed run.
long model(const std::string& text) {
  const int length = static_cast<int>(text.size());
  auto at = [&](int p) { return p >= 1 && p <= length ? static_cast<unsigned char>(text[p - 1]) : 0; };
  auto argument = [&](int p) { return at(p + 1) - '0'; };
  int position = 1, reg = 0;
  long hits = 0;
  for (int steps = 1;; ++steps) {
    switch (at(position)) {
      case '+': reg = (reg + 1) % 10; ++position; break;
      case '-': reg = (reg + 9) % 10; ++position; break;
      case 'A': ++hits; ++position; break;
      case 'F':
        if (position + 2 + argument(position) > length) return -1;
        position += 2 + argument(position);
        break;
      case 'B':
        if (position - argument(position) < 1) return -1;
        position -= argument(position);
        break;
      case 'I':
        if (argument(position) == reg) {
          position += 2;
        } else {
          position += 3;
          if (at(position - 1) == 'F' || at(position - 1) == 'B') ++position;
        }
        break;
      default: break;
    }
    if (steps == 3000) return -1;
    if (position == length) return hits;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string file(bytes(data, size));
  Outcome o = run_twice(etudes::cmdrun::run, {}, {{"input.txt", file}});
  expect_exit_code(o, {0}, {});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  etudes::TextInput in(std::make_unique<etudes::MemorySource>(file));
  expect_model(o, {0, std::to_string(model(in.read_line(255)))}, "output.txt", "the command rules");
  return 0;
}
