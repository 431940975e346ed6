// queenmate's own ways to fail, through the built program: no display for
// the window it was asked to open, a typed token that is no number, and
// standard input closed before the game is over.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testkit/e2e.h"

namespace {

namespace testkit = etudes::testkit;

const std::string kQuestion = "\r\n" + testkit::cp866("Ваш ход (x y)?");

TEST(QueenmateFailures, WindowWithoutADisplayIsAGraphicsError) {
  const auto r = testkit::run({.program = "queenmate",
                               .input = "\r\n\r\n2 2\r\n\r\n",
                               .env = {{"ETUDES_SCREEN", "window"}},
                               .unset_env = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Graphics error!\r\n");
}

TEST(QueenmateFailures, TokenThatIsNoNumberIsRuntimeError106) {
  const auto r = testkit::run(
      {.program = "queenmate", .input = "\r\n\r\n2 x\r\n", .env = {{"ETUDES_SCREEN", "offscreen"}}});
  EXPECT_EQ(r.exit_code, 106);
  ASSERT_EQ(r.out.substr(0, kQuestion.size()), kQuestion);
  EXPECT_TRUE(std::regex_match(r.out.substr(kQuestion.size()), std::regex(testkit::runtime_error_pattern(106))))
      << r.out;
}

TEST(QueenmateFailures, StandardInputClosedEndsTheRunWithCode2) {
  const auto r = testkit::run({.program = "queenmate", .no_stdin = true, .env = {{"ETUDES_SCREEN", "offscreen"}}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, kQuestion + "\r\nInput ended before the game was over.\r\n");
}

}  // namespace
