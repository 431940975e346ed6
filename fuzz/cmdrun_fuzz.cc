// cmdrun over any input.txt: every command text ends (the step limit holds),
// the result is a hit count or -1, and output.txt is written whole.
#include <charconv>

#include "cmdrun/interpreter.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  Outcome o = run_twice(etudes::cmdrun::run, {}, {{"input.txt", std::string(bytes(data, size))}});
  expect_exit_code(o, {0}, {});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  const std::string& result = o.files["output.txt"];
  int hits = 0;
  auto [end, ec] = std::from_chars(result.data(), result.data() + result.size(), hits);
  // At most one hit per step, and a run that ends has made at most 2999 steps.
  if (ec != std::errc() || end != result.data() + result.size() || hits < -1 || hits >= etudes::cmdrun::kStepLimit) {
    fail("a result that is no hit count", o);
  }
  return 0;
}
