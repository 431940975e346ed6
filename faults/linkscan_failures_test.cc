// linkscan's failures through real files: an uncreatable page copy leaves
// the directory of that name and an old output.txt alone, and a run-time
// error stop after the copy was made (a bad page count, a file that cannot
// grow) still removes it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "testkit/e2e.h"

namespace {

namespace testkit = etudes::testkit;

const std::string kTwoPages = "2\r\nA\r\nhref=\"B\"\r\n<END>\r\nB\r\n<END>\r\n";

TEST(LinkscanFailures, UncreatableCopyLeavesTheOldOutputAndTheDirectory) {
  auto r = testkit::run({.program = "linkscan",
                         .files = {{"input.txt", kTwoPages}, {"output.txt", "old"}},
                         .dirs = {"input.$$$"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "Can't open INPUT.$$$ to write data!\r\n");
  EXPECT_EQ(r.files["output.txt"], "old");
  EXPECT_EQ(r.dirs, std::vector<std::string>{"input.$$$"});  // not ours to remove
}

TEST(LinkscanFailures, RuntimeErrorStopsRemoveTheCopy) {
  auto r = testkit::run({.program = "linkscan", .files = {{"input.txt", "two\r\nA\r\n<END>\r\n"}}});
  EXPECT_EQ(r.exit_code, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(106)))) << r.out;
  EXPECT_FALSE(r.has_file("input.$$$"));
  EXPECT_FALSE(r.has_file("output.txt"));

  r = testkit::run({.program = "linkscan", .files = {{"input.txt", kTwoPages}}, .file_size_limit = 0});
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_FALSE(r.has_file("input.$$$"));
  EXPECT_FALSE(r.has_file("output.txt"));
}

}  // namespace
