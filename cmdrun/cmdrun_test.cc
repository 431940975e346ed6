#include "cmdrun/cmdrun.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::cmdrun {
namespace {

// cmdrun run in-process over a directory in memory.
using CmdrunRun = DataFileRun<run>;

struct Case {
  std::string text;
  std::string result;
};

const Case kCases[] = {
    {"AA", "1"},          {"AAAA", "3"},        {"A", "-1"},         {"x", "0"},
    {"xA", "-1"},         {"a", "0"},           {"", "-1"},          {"+I1A", "0"},
    {"I0AA", "1"},        {"I1AA", "0"},        {"I1F1AA", "1"},     {"I1FAA", "0"},
    {"I0I1A.", "0"},      {"I1I0A.", "-1"},     {"AF0A", "1"},       {"AF1A", "-1"},
    {"AAF0", "-1"},       {"AB1", "-1"},        {"AB2", "-1"},       {"B0", "-1"},
    {"-I9A.", "1"},       {"++++++++++I0A.", "1"},                   {"+I5F2B5A.", "1"},
    {"B", "-1"},          {std::string(300, 'A'), "254"},
};

TEST_F(CmdrunRun, CommandTable) {
  for (const auto& c : kCases) {
    EXPECT_EQ(run_with(c.text + "\r\n"), 0) << c.text;
    EXPECT_EQ(out, "See the OUTPUT.TXT\r\n") << c.text;
    EXPECT_EQ(output(), c.result) << c.text;
  }
}

TEST(Cmdrun, StepLimitComesBeforeTheEndTest) {
  // "B1" after "+" repeats it: each round is two steps. A loop that reaches
  // the last character exactly on step 3000 still fails.
  EXPECT_EQ(run_commands("AB1"), -1);
  // 2999 steps then the end: 2998 "+" commands cannot fit in 255 characters,
  // so build the count from a loop instead: "I" tests with a register count.
  EXPECT_EQ(run_commands(std::string(254, '+') + "."), 0);
}

TEST_F(CmdrunRun, OnlyTheFirstLineIsReadAndLfIsOrdinary) {
  // Lines ending in LF alone run on into each other.
  run_with("A\nA\n\r\nAAAA");
  // Text "A\nA\n": A, LF (no command: stuck) -> -1.
  EXPECT_EQ(output(), "-1");
  run_with("AA\r\nAAAA\r\n");
  EXPECT_EQ(output(), "1");
  run_with("AAA\x1a" "AAAA");
  EXPECT_EQ(output(), "2");
}

// The built program, with arguments that it ignores.
TEST(Cmdrun, EndToEndIgnoringItsArguments) {
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA"}}, .args = {"x", "-h"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n");
  EXPECT_EQ(r.files["output.txt"], "1");
}

}  // namespace
}  // namespace etudes::cmdrun
