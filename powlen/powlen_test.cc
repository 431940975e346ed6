#include "powlen/powlen.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "testkit/e2e.h"
#include "testkit/memory_io.h"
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

// powlen run in-process over a directory in memory.
using PowlenRun = DataFileRun<run>;

struct Case {
  std::string input;
  int exponent_shown;  // the last exponent shown (below 2: none)
  std::string count;
};

TEST_F(PowlenRun, CountsAndProgress) {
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
    EXPECT_EQ(run_with(c.input), 0) << c.input;
    EXPECT_EQ(out, progress(c.exponent_shown) + "\r" + c.count + kSee) << c.input;
    EXPECT_EQ(output(), c.count) << c.input;
  }
}

TEST_F(PowlenRun, TheMessageCoversTheLastExponentShown) {
  ASSERT_EQ(run_with("1 100"), 0);
  // The screen's top line after the last carriage return.
  std::string last = out.substr(out.rfind('\r', out.size() - 3) + 1);
  EXPECT_EQ(last, std::string("1") + kSee);
  EXPECT_NE(out.find("\r99\r100\r1See"), std::string::npos);
}

TEST_F(PowlenRun, BasesOutsideTwoDigitsAreRefused) {
  for (std::string input : {"100 2", "-1 5", "-99 1", "32767 0", "100000 2"}) {
    EXPECT_EQ(run_with(input, "old"), kExitBadBase) << input;
    EXPECT_EQ(out, std::string(kBadBase) + "\r\n") << input;
    EXPECT_EQ(output(), "old") << input;
  }
}

TEST_F(PowlenRun, ExistingOutputIsReplaced) {
  EXPECT_EQ(run_with("12 3", "a much longer old text"), 0);
  EXPECT_EQ(output(), "4");
}

// The built program, with its progress.
TEST(Powlen, EndToEnd) {
  auto r = testkit::run({.program = "powlen", .files = {{"input.txt", "2 10\r\n"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, progress(10) + "\r4" + kSee);
  EXPECT_EQ(r.files["output.txt"], "4");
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
