// queenmate over any stream of typed moves, on the offscreen screen: every
// game ends, by the mate (0), by the end of the typed input (2) or by a bad
// token (106), and the same moves always give the same dialogue.
#include "fuzz/harness.h"
#include "queenmate/queenmate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  etudes::fuzz::use_offscreen_screen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  Outcome o = run_twice(etudes::queenmate::run, bytes(data, size), {});
  expect_exit_code(o, {0, etudes::queenmate::kExitInputEnded}, {106});
  if (!o.files.empty()) fail("a file written", o);
  return 0;
}
