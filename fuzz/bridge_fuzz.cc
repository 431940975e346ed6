// bridge over any input.txt: the answer and a 16-bit total, the refusal of a
// person count outside the table, or error 106.
#include <regex>

#include "bridge/crossing.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  Outcome o = run_twice(etudes::bridge::run, {}, {{"input.txt", std::string(bytes(data, size))}});
  expect_exit_code(o, {0, etudes::bridge::kBadCountCode}, {106});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  if (o.exit_code == 0) {
    static const std::regex answer("(Yes|No)\r\n-?[0-9]{1,5}");
    if (!std::regex_match(o.files["output.txt"], answer)) fail("output.txt holds no answer and total", o);
  }
  return 0;
}
