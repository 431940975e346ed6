// gridsum's failures through real files: a missing input leaves an old
// output.txt as it was, and a bad token among the positions is the run-time
// error stop 106 before output.txt is made.
#include <gtest/gtest.h>

#include <regex>

#include "testkit/e2e.h"

namespace {

namespace testkit = etudes::testkit;

TEST(GridsumFailures, MissingInputLeavesTheOldOutput) {
  auto r = testkit::run({.program = "gridsum", .files = {{"output.txt", "old"}}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Can't open INPUT.TXT to read data!\r\n");
  EXPECT_EQ(r.files["output.txt"], "old");
}

// The rest of a line is skipped only after the last position of a list, so
// a bad token among the positions is read as a number.
TEST(GridsumFailures, BadPositionIsRuntimeError106AndNoOutput) {
  auto r = testkit::run({.program = "gridsum", .files = {{"input.txt", "10 7 3 2\r\n1 5 x\r\n1 7"}}});
  EXPECT_EQ(r.exit_code, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(106)))) << r.out;
  EXPECT_FALSE(r.has_file("output.txt"));
}

}  // namespace
