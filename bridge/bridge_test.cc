#include "bridge/bridge.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testkit/e2e.h"

namespace etudes::bridge {
namespace {

testkit::Result run_with(const std::string& input) {
  return testkit::run({.program = "bridge", .files = {{"input.txt", input}}});
}

struct Case {
  std::string input;
  std::string output;
};

TEST(Bridge, WorkedExamplesOnOneLineAndOnePerLine) {
  const Case cases[] = {
      {"1 5 7", "No\r\n7"},
      {"1 7 7", "Yes\r\n7"},  // equal to the limit
      {"2 10 3 8", "Yes\r\n8"},
      {"2 10 9 4", "Yes\r\n4"},  // a[2] is taken, not the larger time
      {"3 20 1 2 5", "Yes\r\n8"},
      {"4 17 1 2 5 10", "No\r\n19"},
      {"4 19 1 2 5 10", "Yes\r\n19"},
      {"3 0 20000 20000 20000", "Yes\r\n-5536"},  // 60000 wraps below the limit
      {"3 0 30000 30000 30000", "No\r\n24464"},   // 90000 wraps to 24464
      {"10 100 1 1 1 1 1 1 1 1 1 1", "Yes\r\n17"},
  };
  for (const auto& c : cases) {
    std::string per_line = std::regex_replace(c.input, std::regex(" "), "\r\n") + "\r\n";
    for (const std::string& input : {c.input, per_line}) {
      auto r = run_with(input);
      EXPECT_EQ(r.exit_code, 0) << input;
      EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n") << input;
      EXPECT_EQ(r.files["output.txt"], c.output) << input;
    }
  }
}

TEST(Bridge, ReadingRules) {
  const Case cases[] = {
      {"3 20 1 2", "Yes\r\n3"},            // a missing time reads as 0
      {"1 0 40000", "Yes\r\n-25536"},      // a number keeps its low 16 bits
      {"2 65545 1 2", "Yes\r\n2"},         // the limit 65545 is 9
      {"2 1 1 2", "No\r\n2"},
      {"1 5 7 not a number", "No\r\n7"},   // nothing after a[N] is read
      {"\t2\r\n\r\n 10\n3\x1a 8", "Yes\r\n0"},  // any blanks; a Ctrl-Z ends the data
      {"$2 $A $3 $8", "Yes\r\n8"},
      {"3 -5 -1 -2 -3", "Yes\r\n-6"},       // signed comparison
  };
  for (const auto& c : cases) {
    auto r = run_with(c.input);
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.files["output.txt"], c.output) << c.input;
  }
}

TEST(Bridge, PersonCountOutsideOneToTenIsRefusedAndOutputUntouched) {
  for (const std::string input : {"0 5", "-1 5 7", "11 100 1 1 1 1 1 1 1 1 1 1 1", "", "65547 1 1"}) {
    auto r = testkit::run({.program = "bridge",
                           .files = {{"input.txt", input}, {"output.txt", "old"}}});
    EXPECT_EQ(r.exit_code, kExitBadCount) << input;
    EXPECT_EQ(r.out, std::string(kBadCount) + "\r\n") << input;
    EXPECT_EQ(r.files["output.txt"], "old") << input;
  }
}

TEST(Bridge, FailurePaths) {
  auto r = testkit::run({.program = "bridge", .files = {{"output.txt", "old"}}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Can't open INPUT.TXT to read data!\r\n");
  EXPECT_EQ(r.files["output.txt"], "old");

  r = testkit::run({.program = "bridge", .files = {{"input.txt", "1 5 7"}}, .dirs = {"output.txt"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "Can't open OUTPUT.TXT to write data!\r\n");

  r = run_with("2 10 3 x8");
  EXPECT_EQ(r.exit_code, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(106)))) << r.out;
  EXPECT_FALSE(r.has_file("output.txt"));
}

TEST(Bridge, ExistingOutputIsEmptiedFirst) {
  auto r = testkit::run({.program = "bridge",
                         .files = {{"input.txt", "1 5 7"}, {"output.txt", std::string(100, 'x')}}});
  EXPECT_EQ(r.files["output.txt"], "No\r\n7");
}

}  // namespace
}  // namespace etudes::bridge
