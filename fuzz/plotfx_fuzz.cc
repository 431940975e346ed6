// plotfx over any stream of typed bounds, on the offscreen screen: the
// dialogue ends with a plot (0), the end of the typed input (2), a bad token
// (106) or an interval beyond the Real range (205), and nothing else; the
// sampling ends for every interval.
#include "fuzz/harness.h"
#include "plotfx/plotfx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  etudes::fuzz::use_offscreen_screen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  Outcome o = run_twice(etudes::plotfx::run, bytes(data, size), {});
  expect_exit_code(o, {0, 2}, {106, 205});
  if (!o.files.empty()) fail("a file written", o);
  return 0;
}
