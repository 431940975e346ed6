// powlen's failures through real files: an uncreatable output.txt after the
// progress and the count were shown, and the run-time error stops of a bad
// number and of a file that cannot grow.
#include <gtest/gtest.h>

#include <regex>

#include "testkit/e2e.h"

namespace {

namespace testkit = etudes::testkit;

TEST(PowlenFailures, UncreatableOutputFollowsTheCount) {
  auto r = testkit::run({.program = "powlen", .files = {{"input.txt", "2 3"}}, .dirs = {"output.txt"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "\r2\r3\r1Can't open OUTPUT.TXT to write data!\r\n");
}

TEST(PowlenFailures, RuntimeErrorStops) {
  struct Fault {
    testkit::Run run;
    int code;
  };
  Fault faults[] = {
      {{.program = "powlen", .files = {{"input.txt", "2 x"}}}, 106},
      {{.program = "powlen", .files = {{"input.txt", "2,5 3"}}}, 106},
      {{.program = "powlen", .files = {{"input.txt", "2 3"}}, .file_size_limit = 0}, 101},
  };
  for (const auto& f : faults) {
    auto r = testkit::run(f.run);
    EXPECT_EQ(r.exit_code, f.code) << f.run.files.at("input.txt");
    EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(f.code)))) << r.out;
  }
  // An invalid number stops before any output file is made.
  EXPECT_FALSE(testkit::run(faults[0].run).has_file("output.txt"));
}

}  // namespace
