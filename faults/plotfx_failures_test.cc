// plotfx's own ways to fail, through the built program: no display for the
// window it was asked to open, a typed token that is no number, bounds too
// far apart for the Real range, and typed input that ends before the bounds
// are accepted.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testkit/e2e.h"
#include "testkit/snapshots.h"

namespace {

using etudes::testkit::cp866;
namespace testkit = etudes::testkit;

const std::string kLeft = cp866("Левая  граница по X=");
const std::string kAsk = "\r\n" + kLeft + cp866("Правая граница по X=");

TEST(PlotfxFailures, NoDisplayForAWindowIsTheRussianMessageAndCode1) {
  auto r = testkit::run({.program = "plotfx",
                         .input = "0\r\n1\r\n",
                         .env = {{"ETUDES_SCREEN", "window"}},
                         .unset_env = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, kAsk + "\r\n" + cp866("Не могу инициализировать графику!"));
}

TEST(PlotfxFailures, RuntimeErrorStops) {
  struct Case {
    std::string typed;
    int code;
    std::string before_error;
  };
  const Case cases[] = {
      {"abc\r\n", 106, "\r\n" + kLeft},
      {"-1e38\r\n1e38\r\n", 205, kAsk},  // stopped before the graphics start
  };
  for (const auto& c : cases) {
    auto s = testkit::run_with_snapshots({.program = "plotfx", .input = c.typed});
    EXPECT_EQ(s.result.exit_code, c.code) << c.typed;
    EXPECT_TRUE(s.snapshots.empty()) << c.typed;
    ASSERT_EQ(s.result.out.compare(0, c.before_error.size(), c.before_error), 0) << c.typed;
    EXPECT_TRUE(std::regex_match(s.result.out.substr(c.before_error.size()),
                                 std::regex(testkit::runtime_error_pattern(c.code))))
        << s.result.out;
  }
}

TEST(PlotfxFailures, InputEndedBeforeTheBoundsIsCode2) {
  auto r = testkit::run({.program = "plotfx", .input = "5\r\n3\r\n"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, kAsk + cp866("Ошибка! Левая граница должна быть меньше правой") + "\r\n" + kLeft + "\r\n" +
                       cp866("Ввод данных закончился") + "\r\n");
}

}  // namespace
