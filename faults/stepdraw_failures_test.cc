// stepdraw's own way to fail, through the built program: no display for the
// window it was asked to open.
#include <gtest/gtest.h>

#include <string>

#include "testkit/e2e.h"
#include "testkit/snapshots.h"

namespace {

namespace testkit = etudes::testkit;

TEST(StepdrawFailures, NoDisplayForAWindowIsGraphicsError) {
  std::string enters;
  for (int i = 0; i < 24; ++i) enters += "\r\n";
  auto s = testkit::run_with_snapshots({.program = "stepdraw",
                                        .input = enters,
                                        .env = {{"ETUDES_SCREEN", "window"}},
                                        .unset_env = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(s.result.exit_code, 1);
  EXPECT_EQ(s.result.out, "Graphics error!\r\n");
  EXPECT_TRUE(s.snapshots.empty());
}

}  // namespace
