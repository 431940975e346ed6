#include "powlen/powlen.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "testkit/e2e.h"
#include "testkit/pty_session.h"

namespace etudes::powlen {
namespace {

constexpr char kSee[] = "See the OUTPUT.TXT\r\n";

// What a captured run shows: no clearing, a CR (the cursor put to column 1,
// row 1) before each exponent reached, then before the count.
std::string progress(int exponent) {
  std::string shown;
  for (int e = 2; e <= exponent; ++e) shown += "\r" + std::to_string(e);
  return shown;
}

struct Case {
  std::string input;
  int exponent_shown;  // the last exponent shown (below 2: none)
  std::string count;
};

TEST(Powlen, CountsAndProgressEndToEnd) {
  const Case cases[] = {
      {"2 10\r\n", 10, "4"},     {"99 2\r\n", 2, "4"},         {"19 2\r\n", 2, "3"},
      {"10 5\r\n", 5, "6"},      {"12 3\r\n", 3, "4"},         {"0 7\r\n", 7, "1"},
      {"1 9\r\n", 9, "1"},       {"2 1000\r\n", 1000, "302"},  {"5 1\r\n", 1, "1"},
      {"42 1\r\n", 1, "2"},      {"42 0\r\n", 0, "2"},         {"7 -3\r\n", 0, "1"},
      {"99\r\n", 0, "2"},        {"", 0, "1"},                 {"\r\n2\r\n\r\n10 99\r\n", 10, "4"},
      {"2\t3 junk after", 3, "1"},
      // 16-bit reading: 65541 is 5, and an exponent of 40000 is -25536.
      {"65541 3", 3, "3"},       {"2 40000", 0, "1"},
      // The largest power: 99 to the 32767.
      {"99 32767", 32767, "65391"},
  };
  for (const auto& c : cases) {
    auto r = testkit::run({.program = "powlen", .files = {{"input.txt", c.input}}});
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.out, progress(c.exponent_shown) + "\r" + c.count + kSee) << c.input;
    EXPECT_EQ(r.files["output.txt"], c.count) << c.input;
  }
}

TEST(Powlen, TheMessageCoversTheLastExponentShown) {
  auto r = testkit::run({.program = "powlen", .files = {{"input.txt", "1 100"}}});
  ASSERT_EQ(r.exit_code, 0);
  // The screen's top line after the last carriage return.
  std::string last = r.out.substr(r.out.rfind('\r', r.out.size() - 3) + 1);
  EXPECT_EQ(last, std::string("1") + kSee);
  EXPECT_NE(r.out.find("\r99\r100\r1See"), std::string::npos);
}

TEST(Powlen, BasesOutsideTwoDigitsAreRefused) {
  for (std::string input : {"100 2", "-1 5", "-99 1", "32767 0", "100000 2"}) {
    auto r = testkit::run({.program = "powlen",
                           .files = {{"input.txt", input}, {"output.txt", "old"}}});
    EXPECT_EQ(r.exit_code, kExitBadBase) << input;
    EXPECT_EQ(r.out, std::string(kBadBase) + "\r\n") << input;
    EXPECT_EQ(r.files["output.txt"], "old") << input;
  }
}

TEST(Powlen, MissingInputIsCode1AndNothingCreated) {
  auto r = testkit::run({.program = "powlen"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Can't open INPUT.TXT to read data!\r\n");
  EXPECT_TRUE(r.files.empty());
}

TEST(Powlen, UncreatableOutputFollowsTheCount) {
  auto r = testkit::run({.program = "powlen", .files = {{"input.txt", "2 3"}}, .dirs = {"output.txt"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "\r2\r3\r1Can't open OUTPUT.TXT to write data!\r\n");
}

TEST(Powlen, ExistingOutputIsReplaced) {
  auto r = testkit::run({.program = "powlen",
                         .files = {{"input.txt", "12 3"}, {"output.txt", "a much longer old text"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.files["output.txt"], "4");
}

TEST(Powlen, RuntimeErrorStops) {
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

TEST(Powlen, ConsoleOnAFullDeviceIsRuntimeError101) {
  auto r = testkit::run({.program = "powlen", .files = {{"input.txt", "2 3"}}, .stdout_path = "/dev/full"});
  EXPECT_EQ(r.exit_code, 101);
}

TEST(Powlen, AtATerminalClearsTheScreenAndShowsProgressInTheTopLeftCorner) {
  char dir[] = "/tmp/powlen-tty-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::ofstream(std::string(dir) + "/input.txt") << "2 3\r\n";
  std::string shown;
  {
    PtySession session({.path = testkit::program_path("powlen"), .dir = dir});
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_TRUE(same_mode(session.mode(), session.initial_mode()));
    shown = session.output();
  }
  // The terminal shows the message's CR LF as CR CR LF.
  EXPECT_EQ(shown, "\x1b[H\x1b[2J\x1b[1;1H2\x1b[1;1H3\x1b[1;1H1See the OUTPUT.TXT\r\r\n");
  std::ifstream result(std::string(dir) + "/output.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(result), {}), "1");
  ::unlink((std::string(dir) + "/input.txt").c_str());
  ::unlink((std::string(dir) + "/output.txt").c_str());
  ::rmdir(dir);
}

}  // namespace
}  // namespace etudes::powlen
