#include "stepdraw/stepdraw.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/graph.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"
#include "testkit/pty_session.h"
#include "testkit/snapshots.h"
#include "testkit/test_screen.h"
#include "testkit/virtual_display.h"

namespace etudes::stepdraw {
namespace {

using testkit::Picture;

// The figure's path as grid positions, from the start back to it.
const std::vector<Point> kPath = {
    {7, 3}, {8, 3}, {8, 6}, {3, 6}, {3, 5}, {2, 5}, {2, 4}, {1, 4}, {1, 1}, {6, 1}, {6, 2}, {2, 2},
    {2, 4}, {3, 4}, {3, 3}, {6, 3}, {6, 4}, {3, 4}, {3, 5}, {7, 5}, {7, 2}, {6, 2}, {6, 3}, {7, 3},
};

TEST(StepdrawGeometry, CellSizesAndStartForTwoScreens) {
  struct Case {
    i16 max_x, max_y, a, b;
    Point start, first_end;
  };
  const Case cases[] = {
      {639, 479, 68, 65, {486, 205}, {554, 205}},
      {319, 199, 33, 25, {241, 85}, {274, 85}},
      {20, 20, 0, 0, {10, 10}, {10, 10}},  // no room: every stroke has length 0
  };
  for (const auto& c : cases) {
    const Grid g = grid_for(c.max_x, c.max_y);
    EXPECT_EQ(g.a, c.a) << c.max_x;
    EXPECT_EQ(g.b, c.b) << c.max_y;
    const Point start = g.pixel(kStartColumn, kStartRow);
    EXPECT_EQ(start, c.start) << c.max_x;
    const Point step = g.step(kMoves[0]);
    EXPECT_EQ((Point{add16(start.x, step.x), add16(start.y, step.y)}), c.first_end) << c.max_x;
  }
}

TEST(StepdrawGeometry, MovesFollowThePathAndCloseIt) {
  ASSERT_EQ(kMoves.size() + 1, kPath.size());
  Point at{kStartColumn, kStartRow};
  EXPECT_EQ(at, kPath[0]);
  for (std::size_t i = 0; i < kMoves.size(); ++i) {
    at = {add16(at.x, kMoves[i].dx), add16(at.y, kMoves[i].dy)};
    EXPECT_EQ(at, kPath[i + 1]) << "move " << i + 1;
    EXPECT_TRUE(at.x >= 1 && at.x <= 8 && at.y >= 1 && at.y <= 6) << "move " << i + 1;
    EXPECT_TRUE((kMoves[i].dx == 0) != (kMoves[i].dy == 0)) << "move " << i + 1;
  }
}

constexpr int kMaxX = 639;
constexpr int kMaxY = 479;
constexpr int kStripTop = kMaxY - 10;  // the message strip, rows 469 to 479

// The pixel of a grid position on the 640 x 480 screen: cells of 68 x 65.
Point pixel_of(Point grid) {
  return {static_cast<i16>(10 + 68 * grid.x), static_cast<i16>(10 + 65 * grid.y)};
}

// The pixels a thick stroke may cover: the segment, one pixel to each side.
struct Band {
  int x1, y1, x2, y2;
  bool horizontal;
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

Band band(int stroke) {  // stroke 1 to 23
  const Point p = pixel_of(kPath[static_cast<std::size_t>(stroke - 1)]);
  const Point q = pixel_of(kPath[static_cast<std::size_t>(stroke)]);
  const bool horizontal = p.y == q.y;
  Band b{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), horizontal};
  if (horizontal) {
    --b.y1, ++b.y2;
  } else {
    --b.x1, ++b.x2;
  }
  return b;
}

bool white(const Picture& p, int x, int y) { return p.at(x, y) == gfx::kWhite; }

// The strip as the screen draws `text` at (10, max y - 10) on black.
std::vector<int> strip_with(std::string_view text) {
  testkit::TestScreens screens;
  i16 driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, " ");
  EXPECT_EQ(gfx::GraphResult(), gfx::kGraphOk);
  gfx::OutTextXY(10, kStripTop, text);
  std::vector<int> strip;
  for (int y = kStripTop; y <= kMaxY; ++y) {
    for (int x = 0; x <= kMaxX; ++x) strip.push_back(screens.pixel(static_cast<i16>(x), static_cast<i16>(y)));
  }
  gfx::CloseGraph();
  return strip;
}

std::vector<int> strip_of(const Picture& p) {
  std::vector<int> strip;
  for (int y = kStripTop; y <= kMaxY; ++y) {
    for (int x = 0; x <= kMaxX; ++x) strip.push_back(p.at(x, y));
  }
  return strip;
}

// Snapshot k (1 to 23) shows strokes 1 to k and nothing else: every White
// pixel above the strip lies on one of them, the earlier ones are unchanged,
// and the new pixels lie on stroke k and run (dotted) from end to end.
void expect_strokes_so_far(const Picture& now, const Picture* before, int k) {
  const Band b = band(k);
  int outside = 0, lost = 0;
  int new_count = 0, first = 1 << 20, last = -1;
  for (int y = 0; y < kStripTop; ++y) {
    for (int x = 0; x <= kMaxX; ++x) {
      const int c = now.at(x, y);
      EXPECT_TRUE(c == gfx::kBlack || c == gfx::kWhite) << x << "," << y;
      if (before != nullptr && white(*before, x, y) && !white(now, x, y)) ++lost;
      if (!white(now, x, y)) continue;
      bool on_drawn = false;
      for (int i = 1; i <= k && !on_drawn; ++i) on_drawn = band(i).contains(x, y);
      if (!on_drawn) ++outside;
      if (before != nullptr && white(*before, x, y)) continue;
      if (!b.contains(x, y)) continue;
      ++new_count;
      const int along = b.horizontal ? x : y;
      first = std::min(first, along);
      last = std::max(last, along);
    }
  }
  EXPECT_EQ(outside, 0) << "snapshot " << k << ": pixels beyond the strokes so far";
  EXPECT_EQ(lost, 0) << "snapshot " << k << ": earlier strokes changed";
  ASSERT_GT(new_count, 0) << "snapshot " << k << ": stroke not drawn";
  const int lo = b.horizontal ? b.x1 : b.y1;
  const int hi = b.horizontal ? b.x2 : b.y2;
  // Dots of 2 on and 2 off, and junctions already drawn, leave a few
  // pixels at the ends.
  EXPECT_LE(first, lo + 5) << "snapshot " << k;
  EXPECT_GE(last, hi - 5) << "snapshot " << k;
}

std::string enters(int count, const std::string& line = "") {
  std::string typed;
  for (int i = 0; i < count; ++i) typed += line + "\r\n";
  return typed;
}

TEST(StepdrawRun, OneStrokePerEnterThenTheExitMessage) {
  auto s = testkit::run_with_snapshots({.program = "stepdraw", .input = enters(24)});
  EXPECT_EQ(s.result.exit_code, 0);
  EXPECT_EQ(s.result.out, "");
  ASSERT_EQ(s.names, testkit::snapshot_names(24));

  // The first stroke at once, from the start (486, 205) to (554, 205).
  const Picture& first = s.snapshots[0];
  EXPECT_TRUE(white(first, 486, 205));
  EXPECT_TRUE(white(first, 486, 204) && white(first, 486, 206));  // thick
  EXPECT_FALSE(white(first, 485, 205));
  EXPECT_FALSE(white(first, 555, 205));
  int dots_off = 0;
  for (int x = 486; x <= 554; ++x) dots_off += !white(first, x, 205);
  EXPECT_GT(dots_off, 20);  // dotted

  const std::vector<int> continue_strip = strip_with(kContinueMessage);
  for (int k = 1; k <= 23; ++k) {
    expect_strokes_so_far(s.snapshots[static_cast<std::size_t>(k - 1)],
                          k == 1 ? nullptr : &s.snapshots[static_cast<std::size_t>(k - 2)], k);
    EXPECT_EQ(strip_of(s.snapshots[static_cast<std::size_t>(k - 1)]), continue_strip) << "snapshot " << k;
  }
  // The last wait: the figure unchanged, the strip erased and the exit
  // message in it.
  const Picture& last = s.snapshots[23];
  for (int y = 0; y < kStripTop; ++y) {
    for (int x = 0; x <= kMaxX; ++x) ASSERT_EQ(last.at(x, y), s.snapshots[22].at(x, y)) << x << "," << y;
  }
  EXPECT_EQ(strip_of(last), strip_with(kExitMessage));
}

// The program in-process: the typed lines on a memory console, and the
// pictures of the test screens as its key waits saved them.
class StepdrawInProcess : public ::testing::Test {
 protected:
  struct Outcome {
    int exit_code;
    std::string shown;
    std::vector<Picture> snapshots;
  };
  Outcome draw(const std::string& typed) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/stepdraw-test-XXXXXX";
    EXPECT_NE(::mkdtemp(dir.data()), nullptr);
    Outcome out{};
    {
      testkit::TestScreens screens(dir);
      MemoryConsole console(typed);
      MemoryFiles files;
      Io io{console, files};
      out.exit_code = run_program(run, io);
      out.shown = console.output();
    }
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      }
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      out.snapshots.push_back(testkit::read_picture(dir + "/" + name));
      ::unlink((dir + "/" + name).c_str());
    }
    ::rmdir(dir.c_str());
    return out;
  }
};

TEST_F(StepdrawInProcess, TextTypedBeforeEnterChangesNothing) {
  const Outcome plain = draw(enters(24));
  const Outcome typed = draw(enters(24, "abc 12 \x1b\x08 ENTER"));
  EXPECT_EQ(typed.exit_code, 0);
  EXPECT_EQ(typed.shown, "");
  ASSERT_EQ(plain.snapshots.size(), 24u);
  ASSERT_EQ(typed.snapshots.size(), 24u);
  EXPECT_TRUE(typed.snapshots == plain.snapshots);
}

TEST_F(StepdrawInProcess, EndedInputFinishesTheFigure) {
  const Outcome s = draw(enters(3));
  EXPECT_EQ(s.exit_code, 0);
  ASSERT_FALSE(s.snapshots.empty());
  EXPECT_EQ(strip_of(s.snapshots.back()), strip_with(kExitMessage));
}

TEST(StepdrawTerminal, AtAPseudoTerminal) {
  PtySession s({.path = testkit::program_path("stepdraw"),
                .env = {{"ETUDES_SCREEN", "terminal"}, {"LC_ALL", "C.UTF-8"}}});
  ASSERT_TRUE(s.read_until("\x1b[?1049h")) << s.output();  // the alternate screen
  for (int i = 0; i < 24; ++i) s.type("typed\r");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(same_mode(s.mode(), s.initial_mode()));
  // Nothing typed shows while the figure is on the screen.
  EXPECT_EQ(s.output().find("typed"), std::string::npos);
}

TEST(StepdrawWindow, UnderAVirtualDisplay) {
  testkit::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  auto s = testkit::run_with_snapshots({.program = "stepdraw",
                                        .input = enters(24),
                                        .env = display.window_env(),
                                        .unset_env = {"WAYLAND_DISPLAY"}});
  EXPECT_EQ(s.result.exit_code, 0);
  ASSERT_EQ(s.snapshots.size(), 24u);
  EXPECT_EQ(strip_of(s.snapshots.back()), strip_with(kExitMessage));
}

}  // namespace
}  // namespace etudes::stepdraw
