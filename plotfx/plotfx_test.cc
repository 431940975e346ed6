#include "plotfx/plotfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "common/number_text.h"
#include "gfx/graph.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"
#include "testkit/pty_session.h"
#include "testkit/snapshots.h"
#include "testkit/test_screen.h"
#include "testkit/virtual_display.h"

namespace etudes::plotfx {
namespace {

using testkit::cp866;
using testkit::Picture;

const std::string kLeft = cp866("Левая  граница по X=");
const std::string kRight = cp866("Правая граница по X=");
const std::string kOrder = cp866("Ошибка! Левая граница должна быть меньше правой");
const std::string kEnded = cp866("Ввод данных закончился");
const std::string kAsk = "\r\n" + kLeft + kRight;

constexpr int kMaxX = 639;
constexpr int kMaxY = 479;

TEST(PlotfxTexts, AreTheCodePage866Bytes) {
  EXPECT_EQ(kLeftPrompt, kLeft);
  EXPECT_EQ(kRightPrompt, kRight);
  EXPECT_EQ(kBoundsOrderMessage, kOrder);
  EXPECT_EQ(kGraphicsFailedMessage, cp866("Не могу инициализировать графику!"));
}

// The program in-process: the typed lines on a memory console, the graphics
// on the test screens.
class PlotfxDialogue : public ::testing::Test {
 protected:
  struct Outcome {
    int exit_code;
    std::string shown;
  };
  Outcome run_typed(const std::string& typed) {
    testkit::TestScreens screens;
    MemoryConsole console(typed);
    MemoryFiles files;
    Io io{console, files};
    const int code = run_program(run, io);
    return {code, console.output()};
  }
};

TEST_F(PlotfxDialogue, TypedLinesAndTheConsoleBytes) {
  struct Case {
    const char* name;
    std::string typed;
    std::string shown;
    int exit_code;
  };
  const Case cases[] = {
      {"plain", "0\r\n6.283185\r\n", kAsk, 0},
      {"reversed bounds ask again on a new line", "5\r\n3\r\n1\r\n2\r\n", kAsk + kOrder + kAsk, 0},
      {"equal bounds ask again", "2\r\n2\r\n2\r\n2.5\r\n", kAsk + kOrder + kAsk, 0},
      // With the 4 discarded, the right bound is 2: 3 is not less, so asked again.
      {"rest of the line discarded", "3 4\r\n2\r\n-1 9\r\n0 x\r\n", kAsk + kOrder + kAsk, 0},
      {"empty lines are waited through", "\r\n\r\n  \r\n1\r\n\r\n2\r\n", kAsk, 0},
      {"exponent and leading point", ".5e-1\r\n+1E1\r\n", kAsk, 0},
      {"input ended at once", "", "\r\n" + kLeft + "\r\n" + kEnded + "\r\n", 2},
      {"input ended after rejected bounds", "5\r\n3\r\n",
       kAsk + kOrder + "\r\n" + kLeft + "\r\n" + kEnded + "\r\n", 2},
      {"a missing right bound reads as 0", "5\r\n", kAsk + kOrder + "\r\n" + kLeft + "\r\n" + kEnded + "\r\n", 2},
  };
  for (const auto& c : cases) {
    const Outcome r = run_typed(c.typed);
    EXPECT_EQ(r.shown, c.shown) << c.name;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
  }
}

TEST_F(PlotfxDialogue, NotANumberIsRuntimeError106) {
  struct Case {
    std::string typed;
    std::string before_error;
  };
  const Case cases[] = {
      {"1,5\r\n2\r\n", "\r\n" + kLeft},
      {"abc\r\n", "\r\n" + kLeft},
      {"1\r\n2x\r\n", kAsk},
      {"1e64\r\n2\r\n", "\r\n" + kLeft},  // exponent beyond 63
  };
  for (const auto& c : cases) {
    const Outcome r = run_typed(c.typed);
    EXPECT_EQ(r.exit_code, 106) << c.typed;
    ASSERT_EQ(r.shown.compare(0, c.before_error.size(), c.before_error), 0) << c.typed;
    EXPECT_TRUE(std::regex_match(r.shown.substr(c.before_error.size()),
                                 std::regex(testkit::runtime_error_pattern(106))))
        << r.shown;
  }
}

// Bounds whose difference lies beyond the Real range stop before the
// graphics start.
TEST_F(PlotfxDialogue, DifferenceBeyondTheRealRangeIsError205) {
  testkit::TestScreens screens;
  MemoryConsole console("-1e38\r\n1e38\r\n");
  MemoryFiles files;
  Io io{console, files};
  EXPECT_EQ(run_program(run, io), 205);
  EXPECT_EQ(screens.opened(), 0);
  const std::string shown = console.output();
  ASSERT_EQ(shown.compare(0, kAsk.size(), kAsk), 0);
  EXPECT_TRUE(std::regex_match(shown.substr(kAsk.size()), std::regex(testkit::runtime_error_pattern(205))))
      << shown;
}

// The pixels that `text` sets when written at (x, y) in the given direction,
// as the graphics screen draws them.
std::vector<std::pair<int, int>> text_pixels(const std::string& text, int x, int y, i16 direction) {
  testkit::TestScreens screens;
  i16 driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  EXPECT_EQ(gfx::GraphResult(), gfx::kGraphOk);
  gfx::SetTextStyle(gfx::kDefaultFont, direction, 1);
  gfx::OutTextXY(static_cast<i16>(x), static_cast<i16>(y), text);
  std::vector<std::pair<int, int>> set;
  for (int py = 0; py <= kMaxY; ++py) {
    for (int px = 0; px <= kMaxX; ++px) {
      if (screens.pixel(static_cast<i16>(px), static_cast<i16>(py)) != 0) set.push_back({px, py});
    }
  }
  gfx::CloseGraph();
  return set;
}

bool on_frame(int x, int y) {
  bool on_column = (x == 9 || x == kMaxX - 9) && y >= 9 && y <= kMaxY - 9;
  bool on_row = (y == 9 || y == kMaxY - 9) && x >= 9 && x <= kMaxX - 9;
  return on_column || on_row;
}

// The label reads `text`: its pixels are Yellow, and no other Yellow lies in
// its box but the frame's.
void expect_label(const Picture& p, const std::string& text, int x, int y, i16 direction) {
  auto set = text_pixels(text, x, y, direction);
  ASSERT_FALSE(set.empty());
  const int w = direction == gfx::kVertical ? 8 : 8 * static_cast<int>(text.size());
  const int h = direction == gfx::kVertical ? 8 * static_cast<int>(text.size()) : 8;
  std::vector<bool> expected(static_cast<std::size_t>(w * h));
  for (auto [px, py] : set) {
    ASSERT_TRUE(px >= x && px < x + w && py >= y && py < y + h) << text;
    expected[static_cast<std::size_t>((py - y) * w + (px - x))] = true;
  }
  int wrong = 0;
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      bool yellow = p.at(px, py) == gfx::kYellow;
      bool want = expected[static_cast<std::size_t>((py - y) * w + (px - x))];
      if (want ? !yellow : yellow && !on_frame(px, py)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "label \"" << text << "\" at (" << x << ", " << y << ")";
}

// Where the White curve lies: its bounding box.
struct Extent {
  int min_x = 1 << 20, max_x = -1, min_y = 1 << 20, max_y = -1;
};
Extent white_extent(const Picture& p) {
  Extent e;
  for (int y = 0; y <= kMaxY; ++y) {
    for (int x = 0; x <= kMaxX; ++x) {
      if (p.at(x, y) != gfx::kWhite) continue;
      e.min_x = std::min(e.min_x, x);
      e.max_x = std::max(e.max_x, x);
      e.min_y = std::min(e.min_y, y);
      e.max_y = std::max(e.max_y, y);
    }
  }
  return e;
}

// The picture of a completed plot: its one snapshot, taken at the key poll
// after the drawing.
Picture plotted(const std::string& typed) {
  auto s = testkit::run_with_snapshots({.program = "plotfx", .input = typed});
  EXPECT_EQ(s.result.exit_code, 0) << typed;
  EXPECT_EQ(s.result.out, kAsk) << typed;
  EXPECT_EQ(s.snapshots.size(), 1u) << typed;
  return s.snapshots.empty() ? Picture{} : s.snapshots[0];
}

// The frame: a Cyan bar from 10 to max - 10 inside a Yellow rectangle at 9;
// the curve and the labels may lie over both. Black outside but for labels.
void expect_frame(const Picture& p) {
  int wrong = 0;
  for (int y = 0; y <= kMaxY; ++y) {
    for (int x = 0; x <= kMaxX; ++x) {
      const int c = p.at(x, y);
      const bool inside = x >= 10 && x <= kMaxX - 10 && y >= 10 && y <= kMaxY - 10;
      bool ok;
      if (on_frame(x, y)) {
        ok = c == gfx::kYellow || c == gfx::kWhite;
      } else if (inside) {
        ok = c == gfx::kCyan || c == gfx::kWhite || c == gfx::kYellow;
      } else {
        ok = c == gfx::kBlack || c == gfx::kYellow;
      }
      if (!ok) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The bar reaches its corners, and the rectangle has its own (unless the
  // curve ends on one).
  for (auto [x, y] : {std::pair{9, 9}, {kMaxX - 9, 9}, {9, kMaxY - 9}, {kMaxX - 9, kMaxY - 9}}) {
    EXPECT_TRUE(p.at(x, y) == gfx::kYellow || p.at(x, y) == gfx::kWhite) << x << "," << y;
  }
  EXPECT_EQ(p.at(kMaxX - 10, kMaxY - 10), gfx::kCyan);
  EXPECT_EQ(p.at(kMaxX - 10, 10), gfx::kCyan);
}

TEST(PlotfxPicture, OneFullPeriod) {
  const Picture p = plotted("0\r\n6.283185\r\n");
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  expect_frame(p);
  expect_label(p, "   0.000", 2, kMaxY - 8, gfx::kHorizontal);
  expect_label(p, "   6.283", kMaxX - 66, kMaxY - 8, gfx::kHorizontal);
  expect_label(p, "   1.414", 9, 2, gfx::kVertical);
  expect_label(p, "  -1.414", 9, kMaxY - 66, gfx::kVertical);
  // The curve from the left edge of the bar to (nearly) its right one, from
  // the bottom row of the bar to the top row of the frame. Each LightRed
  // sample lies under the White line that ends on it.
  Extent e = white_extent(p);
  EXPECT_EQ(e.min_x, 10);
  EXPECT_GE(e.max_x, kMaxX - 10);
  EXPECT_LE(e.max_x, kMaxX - 9);
  EXPECT_EQ(e.min_y, 9);
  EXPECT_EQ(e.max_y, kMaxY - 10);
  EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), gfx::kLightRed), 0);
  // The first sample, f(0) = 1, lies 1 + 1.414 of the 2.828 range above
  // the bottom: 469 - R(2.414 * 460 / 2.828) = 76.
  EXPECT_EQ(p.at(10, 76), gfx::kWhite);
}

TEST(PlotfxPicture, RisingCurveFromBottomLeftToTheTopRow) {
  const Picture p = plotted("0\r\n0.5\r\n");
  expect_frame(p);
  expect_label(p, "   0.000", 2, kMaxY - 8, gfx::kHorizontal);
  expect_label(p, "   0.500", kMaxX - 66, kMaxY - 8, gfx::kHorizontal);
  expect_label(p, "   1.357", 9, 2, gfx::kVertical);
  expect_label(p, "   1.000", 9, kMaxY - 66, gfx::kVertical);
  EXPECT_EQ(p.at(10, kMaxY - 10), gfx::kWhite);  // the first sample
  Extent e = white_extent(p);
  EXPECT_EQ(e.min_x, 10);
  EXPECT_EQ(e.min_y, 9);  // the top row of the frame
  EXPECT_EQ(e.max_y, kMaxY - 10);
  // Rising all the way: the top row is reached only at the right end.
  for (int x = 10; x < kMaxX - 12; ++x) EXPECT_NE(p.at(x, 9), gfx::kWhite) << x;
}

// Bounds one representable number apart: adding the step never moves x, so
// the second sample is the next number; f falls there, so the curve is the
// diagonal from the top left to the bottom right of the frame.
TEST(PlotfxDecisions, StepTooSmallToMoveXStillEnds) {
  const Real left = 2.356;
  const Real right = std::nextafter(left, 3.0);
  ASSERT_EQ(left + (right - left) / 620, left);
  EXPECT_EQ(next_sample(left, (right - left) / 620), right);
  EXPECT_EQ(next_sample(left, 0.5), left + 0.5);

  const Picture p = plotted("2.356\r\n2.3560000000000003\r\n");
  EXPECT_EQ(p.at(10, 9), gfx::kWhite);
  EXPECT_EQ(p.at(kMaxX - 9, kMaxY - 10), gfx::kWhite);
  EXPECT_EQ(p.at(320, 9 + 310 * 460 / 620), gfx::kWhite);
}

// cos x is 1 and 1 + sin x rounds to 1 for every sample: no vertical scale;
// the curve lies along the bottom row of the bar, both value labels alike.
TEST(PlotfxDecisions, AllSampledValuesEqualGiveAFlatLineAtTheBottom) {
  const ValueRange range = scan_range({0, 1e-17}, 1e-17 / 620);
  ASSERT_EQ(range.largest, range.smallest);

  const Picture p = plotted("0\r\n1e-17\r\n");
  expect_label(p, "   1.000", 9, 2, gfx::kVertical);
  expect_label(p, "   1.000", 9, kMaxY - 66, gfx::kVertical);
  Extent e = white_extent(p);
  EXPECT_EQ(e.min_x, 10);
  EXPECT_GE(e.max_x, kMaxX - 10);
  EXPECT_EQ(e.min_y, kMaxY - 10);
  EXPECT_EQ(e.max_y, kMaxY - 10);
}

// The widest interval within the Real range is plotted.
TEST(PlotfxDecisions, WidestIntervalWithinTheRealRangeIsPlotted) {
  expect_frame(plotted("-0.8e38\r\n0.8e38\r\n"));
}

TEST(PlotfxScan, RangeOfTheSamples) {
  // One period: the extremes sqrt(2) at pi/4 and -sqrt(2) at 5pi/4, sampled
  // closely enough for three decimals.
  const ValueRange r = scan_range({0, 6.283185}, 6.283185 / 620);
  EXPECT_NEAR(r.largest, std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(r.smallest, -std::sqrt(2.0), 1e-4);
  // Rising over [0, 0.5]: the smallest is the first sample, f(0) = 1.
  const ValueRange rising = scan_range({0, 0.5}, 0.5 / 620);
  EXPECT_EQ(rising.smallest, 1.0);
  EXPECT_EQ(fixed_text(rising.largest, 8, 3), "   1.357");
}

// The built program, its typed lines redirected with LF line ends: the
// dialogue, the plot and the wait for a key.
TEST(PlotfxEndToEnd, RedirectedLinesWithLfLineEnds) {
  auto r = testkit::run({.program = "plotfx", .input = "1\n2\n"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kAsk);
}

// The terminal shows the graphics screen in its alternate screen.
constexpr char kAlternateScreen[] = "\x1b[?1049h";

TEST(PlotfxTerminal, AtAPseudoTerminal) {
  PtySession s({.path = testkit::program_path("plotfx"),
                .env = {{"ETUDES_SCREEN", "terminal"}, {"LC_ALL", "C.UTF-8"}}});
  const std::string left = "Левая  граница по X=", right = "Правая граница по X=";
  ASSERT_TRUE(s.read_until(left)) << s.output();
  s.type("5\r");
  ASSERT_TRUE(s.read_until(right)) << s.output();
  s.type("3\r");
  const std::string order = "Ошибка! Левая граница должна быть меньше правой";
  ASSERT_TRUE(s.read_until(order)) << s.output();
  const std::size_t again = s.output().find(order) + order.size();
  ASSERT_TRUE(s.read_until(left, again)) << s.output();
  s.type("0\r");
  ASSERT_TRUE(s.read_until(right, again)) << s.output();
  s.type("6.283185\r");
  ASSERT_TRUE(s.read_until(kAlternateScreen)) << s.output();
  s.type("x");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(same_mode(s.mode(), s.initial_mode()));
  // What was typed is echoed behind its prompt.
  EXPECT_NE(s.output().find("X=5"), std::string::npos) << s.output();
  EXPECT_NE(s.output().find("X=6.283185"), std::string::npos) << s.output();
}

TEST(PlotfxWindow, UnderAVirtualDisplay) {
  testkit::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  auto s = testkit::run_with_snapshots({.program = "plotfx",
                                        .input = "0\r\n6.283185\r\n",
                                        .env = display.window_env(),
                                        .unset_env = {"WAYLAND_DISPLAY"}});
  EXPECT_EQ(s.result.exit_code, 0);
  EXPECT_EQ(s.result.out, kAsk);
  ASSERT_EQ(s.snapshots.size(), 1u);
  expect_label(s.snapshots[0], "   6.283", kMaxX - 66, kMaxY - 8, gfx::kHorizontal);
}

}  // namespace
}  // namespace etudes::plotfx
