// gridsum over any input.txt: the run ends with three 16-bit numbers in
// output.txt, the refusal of a list longer than the tables, or error 106.
#include <regex>

#include "fuzz/harness.h"
#include "gridsum/grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  Outcome o = run_twice(etudes::gridsum::run, {}, {{"input.txt", std::string(bytes(data, size))}});
  expect_exit_code(o, {0, etudes::gridsum::kTooManyCode}, {106});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  if (o.exit_code == 0) {
    static const std::regex counts("-?[0-9]{1,5} -?[0-9]{1,5} -?[0-9]{1,5}");
    if (!std::regex_match(o.files["output.txt"], counts)) fail("output.txt holds no three counts", o);
  }
  return 0;
}
