// linkscan over any input.txt: every page set ends (an unclosed page or a
// page count out of range is refused), the page copy input.$$$ is gone after
// every run, and output.txt holds two counts or is not there.
#include <regex>

#include "fuzz/harness.h"
#include "linkscan/link_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  Outcome o = run_twice(etudes::linkscan::run, {}, {{"input.txt", std::string(bytes(data, size))}});
  expect_exit_code(o, {0, etudes::linkscan::kBadInputCode}, {106});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  if (o.exit_code == 0) {
    static const std::regex counts("(0|[1-9][0-9]*) (0|[1-9][0-9]?)");  // broken links, pages 2 to 100
    if (!std::regex_match(o.files["output.txt"], counts)) fail("output.txt holds no two counts", o);
  }
  return 0;
}
