// cmdrun's console failing after its result is written: the run-time error
// stop, and output.txt left whole rather than half-made or missing.
#include <gtest/gtest.h>

#include "testkit/e2e.h"

namespace {

using Launch = etudes::testkit::Run;

TEST(CmdrunFailures, ConsoleFailureAfterTheResultIsRuntimeError101) {
  const Launch runs[] = {
      {.program = "cmdrun", .files = {{"input.txt", "AA"}}, .stdout_path = "/dev/full"},
      {.program = "cmdrun", .files = {{"input.txt", "AA"}}, .close_stdout = true},
  };
  for (const Launch& run : runs) {
    auto r = etudes::testkit::run(run);
    EXPECT_EQ(r.exit_code, 101) << (run.close_stdout ? "closed" : "full");
    EXPECT_EQ(r.files["output.txt"], "1") << (run.close_stdout ? "closed" : "full");
  }
}

}  // namespace
