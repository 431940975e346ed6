#include "bridge/bridge.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::bridge {
namespace {

// bridge run in-process over a directory in memory.
using BridgeRun = DataFileRun<run>;

struct Case {
  std::string input;
  std::string output;
};

TEST_F(BridgeRun, WorkedExamplesOnOneLineAndOnePerLine) {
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
      EXPECT_EQ(run_with(input), 0) << input;
      EXPECT_EQ(out, "See the OUTPUT.TXT\r\n") << input;
      EXPECT_EQ(output(), c.output) << input;
    }
  }
}

TEST_F(BridgeRun, ReadingRules) {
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
    EXPECT_EQ(run_with(c.input), 0) << c.input;
    EXPECT_EQ(output(), c.output) << c.input;
  }
}

TEST_F(BridgeRun, PersonCountOutsideOneToTenIsRefusedAndOutputUntouched) {
  for (const std::string input : {"0 5", "-1 5 7", "11 100 1 1 1 1 1 1 1 1 1 1 1", "", "65547 1 1"}) {
    EXPECT_EQ(run_with(input, "old"), kExitBadCount) << input;
    EXPECT_EQ(out, std::string(kBadCount) + "\r\n") << input;
    EXPECT_EQ(output(), "old") << input;
  }
}

TEST_F(BridgeRun, ExistingOutputIsEmptiedFirst) {
  run_with("1 5 7", std::string(100, 'x').c_str());
  EXPECT_EQ(output(), "No\r\n7");
}

// The built program, on the worked example.
TEST(Bridge, EndToEnd) {
  auto r = testkit::run({.program = "bridge", .files = {{"input.txt", "3 20\r\n1 2 5\r\n"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n");
  EXPECT_EQ(r.files["output.txt"], "Yes\r\n8");
}

}  // namespace
}  // namespace etudes::bridge
