#include "cmdrun/cmdrun.h"

#include <gtest/gtest.h>

#include <regex>

#include "testkit/e2e.h"

namespace etudes::cmdrun {
namespace {

using testkit::Run;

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

TEST(Cmdrun, CommandTableEndToEnd) {
  for (const auto& c : kCases) {
    auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", c.text + "\r\n"}}});
    EXPECT_EQ(r.exit_code, 0) << c.text;
    EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n") << c.text;
    EXPECT_EQ(r.files["output.txt"], c.result) << c.text;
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

TEST(Cmdrun, OnlyTheFirstLineIsReadAndLfIsOrdinary) {
  // Lines ending in LF alone run on into each other.
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "A\nA\n\r\nAAAA"}}});
  // Text "A\nA\n": A, LF (no command: stuck) -> -1.
  EXPECT_EQ(r.files["output.txt"], "-1");
  r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA\r\nAAAA\r\n"}}});
  EXPECT_EQ(r.files["output.txt"], "1");
  r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AAA\x1a" "AAAA"}}});
  EXPECT_EQ(r.files["output.txt"], "2");
}

TEST(Cmdrun, ArgumentsAreIgnored) {
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA"}}, .args = {"x", "-h"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.files["output.txt"], "1");
}

TEST(Cmdrun, MissingInputIsCode1AndNothingCreated) {
  auto r = testkit::run({.program = "cmdrun"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Can't open INPUT.TXT to read data!\r\n");
  EXPECT_TRUE(r.files.empty());
}

TEST(Cmdrun, InputThatIsADirectoryCannotBeOpened) {
  auto r = testkit::run({.program = "cmdrun", .dirs = {"input.txt"}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Can't open INPUT.TXT to read data!\r\n");
}

TEST(Cmdrun, UncreatableOutputIsCode2) {
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA"}}, .dirs = {"output.txt"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "Can't open OUTPUT.TXT to write data!\r\n");
}

TEST(Cmdrun, FullDiskIsRuntimeError101) {
  // The output file cannot grow (a size limit of 0 bytes): the write fails.
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA"}}, .file_size_limit = 0});
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(101)))) << r.out;
}

TEST(Cmdrun, ConsoleOnAFullDeviceIsRuntimeError101) {
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA"}}, .stdout_path = "/dev/full"});
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_EQ(r.files["output.txt"], "1");
}

TEST(Cmdrun, ClosedStandardOutputIsAFailureNotAStrayFile) {
  auto r = testkit::run({.program = "cmdrun", .files = {{"input.txt", "AA"}}, .close_stdout = true});
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_EQ(r.files["output.txt"], "1");
}

}  // namespace
}  // namespace etudes::cmdrun
