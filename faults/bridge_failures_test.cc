// bridge's failures through real files: a missing input leaves an old
// output.txt as it was, and a bad number among the times is the run-time
// error stop 106 before output.txt is made.
#include <gtest/gtest.h>

#include <regex>

#include "testkit/e2e.h"

namespace {

namespace testkit = etudes::testkit;

TEST(BridgeFailures, MissingInputLeavesTheOldOutput) {
  auto r = testkit::run({.program = "bridge", .files = {{"output.txt", "old"}}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Can't open INPUT.TXT to read data!\r\n");
  EXPECT_EQ(r.files["output.txt"], "old");
}

TEST(BridgeFailures, BadNumberIsRuntimeError106AndNoOutput) {
  auto r = testkit::run({.program = "bridge", .files = {{"input.txt", "2 10 3 x8"}}});
  EXPECT_EQ(r.exit_code, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(106)))) << r.out;
  EXPECT_FALSE(r.has_file("output.txt"));
}

}  // namespace
