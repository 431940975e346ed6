// Pixel tests of the drawing operations, on a screen in memory.
#include "gfx/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/font8x8.h"
#include "testkit/test_screen.h"

namespace etudes::gfx {
namespace {

constexpr int kWidth = Canvas::kWidth;
constexpr int kHeight = Canvas::kHeight;

// The screens InitGraph opens here, and what the tests read off them.
testkit::TestScreens& screens() {
  static testkit::TestScreens test_screens;
  return test_screens;
}
i16 GetPixel(i16 x, i16 y) { return screens().pixel(x, y); }
std::span<const std::uint8_t> ScreenPixels() { return screens().pixels(); }
bool GraphOpen() { return screens().open(); }

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// The pixels that are not 0.
Points lit() {
  Points points;
  auto pixels = ScreenPixels();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixels[static_cast<std::size_t>(y * kWidth + x)] != 0) points.insert({x, y});
    }
  }
  return points;
}

Points box(int x1, int y1, int x2, int y2) {
  Points points;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) points.insert({x, y});
  }
  return points;
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screens();
    open();
  }
  void TearDown() override { CloseGraph(); }

  static void open() {
    i16 driver = kDetect;
    i16 mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), kGraphOk);
  }
  // Clears the screen and the drawing state.
  static void fresh() { open(); }
};

struct LineCase {
  int x1, y1, x2, y2;
};

// Lines in all eight octants, the axes, the diagonals and a single point:
// both end points, one pixel per step of the longer axis, each within half a
// pixel of the true line, and the same pixels when drawn the other way.
TEST_F(GraphTest, LinesInEveryOctant) {
  const LineCase cases[] = {
      {100, 100, 117, 105}, {100, 100, 105, 117}, {100, 100, 83, 105}, {100, 100, 95, 117},
      {100, 100, 83, 95},   {100, 100, 95, 83},   {100, 100, 117, 95}, {100, 100, 105, 83},
      {10, 20, 60, 20},     {30, 5, 30, 70},      {0, 0, 40, 40},      {40, 0, 0, 40},
      {7, 7, 7, 7},         {200, 300, 639, 301},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    fresh();
    Line(c.x1, c.y1, c.x2, c.y2);
    Points forward = lit();
    fresh();
    Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(lit(), forward);

    int dx = c.x2 - c.x1;
    int dy = c.y2 - c.y1;
    bool x_major = std::abs(dx) >= std::abs(dy);
    int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_EQ(forward.size(), static_cast<std::size_t>(steps + 1));
    EXPECT_TRUE(forward.count({c.x1, c.y1}));
    EXPECT_TRUE(forward.count({c.x2, c.y2}));
    std::set<int> majors;
    for (auto [x, y] : forward) {
      EXPECT_EQ(GetPixel(x, y), kWhite);
      majors.insert(x_major ? x : y);
      if (steps == 0) continue;
      double t = x_major ? static_cast<double>(x - c.x1) / dx : static_cast<double>(y - c.y1) / dy;
      double minor_true = x_major ? c.y1 + t * dy : c.x1 + t * dx;
      EXPECT_LE(std::abs((x_major ? y : x) - minor_true), 0.5) << x << "," << y;
    }
    EXPECT_EQ(majors.size(), forward.size());  // one pixel per step
  }
}

TEST_F(GraphTest, DottedLinesCountTheirPatternFromTheFirstEndPoint) {
  SetLineStyle(kDottedLine, 0, kNormalWidth);
  Line(10, 10, 30, 10);
  Line(30, 20, 10, 20);
  Line(50, 10, 50, 30);
  Points expected;
  for (int i = 0; i <= 20; ++i) {
    if (i % 4 >= 2) continue;  // two on, two off
    expected.insert({10 + i, 10});
    expected.insert({30 - i, 20});
    expected.insert({50, 10 + i});
  }
  EXPECT_EQ(lit(), expected);
}

// The first stroke of the step drawing: dotted, thick, from (486, 205) to
// (554, 205), ending at the new current point.
TEST_F(GraphTest, ThickDottedLineRel) {
  SetLineStyle(kDottedLine, 0, kThickWidth);
  MoveTo(486, 205);
  LineRel(68, 0);
  EXPECT_EQ(GetX(), 554);
  EXPECT_EQ(GetY(), 205);
  Points expected;
  for (int x = 486; x <= 554; ++x) {
    if ((x - 486) % 4 < 2) {
      for (int y = 204; y <= 206; ++y) expected.insert({x, y});
    }
  }
  EXPECT_EQ(lit(), expected);
}

TEST_F(GraphTest, ThickLinesAreThreePixelsAcrossTheirDirection) {
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Line(10, 10, 20, 12);  // mostly horizontal: three pixels high
  Line(40, 10, 41, 20);  // mostly vertical: three pixels wide
  for (int x = 10; x <= 20; ++x) {
    int column = 0;
    for (int y = 0; y < 30; ++y) column += GetPixel(x, y) != 0;
    EXPECT_EQ(column, 3) << x;
  }
  for (int y = 10; y <= 20; ++y) {
    int row = 0;
    for (int x = 30; x < 50; ++x) row += GetPixel(x, y) != 0;
    EXPECT_EQ(row, 3) << y;
  }
}

TEST_F(GraphTest, RectangleIsFourLines) {
  for (LineCase c : {LineCase{10, 20, 50, 40}, LineCase{50, 40, 10, 20}, LineCase{50, 20, 10, 40}}) {
    fresh();
    Rectangle(c.x1, c.y1, c.x2, c.y2);
    Points outline = box(10, 20, 50, 40);
    for (const Point& p : box(11, 21, 49, 39)) outline.erase(p);
    EXPECT_EQ(lit(), outline);
  }
  // Dotted, the pattern restarts at each corner in drawing order.
  fresh();
  SetLineStyle(kDottedLine, 0, kNormalWidth);
  Rectangle(10, 20, 21, 27);
  Points rectangle = lit();
  fresh();
  SetLineStyle(kDottedLine, 0, kNormalWidth);
  Line(10, 20, 21, 20);
  Line(21, 20, 21, 27);
  Line(21, 27, 10, 27);
  Line(10, 27, 10, 20);
  EXPECT_EQ(rectangle, lit());
}

TEST_F(GraphTest, BarFillsCornersIncludedWithoutOutline) {
  SetColor(kRed);
  SetFillStyle(kSolidFill, kGreen);
  Bar(5, 6, 9, 8);
  Bar(20, 12, 18, 10);  // corners in the other order
  Points expected = box(5, 6, 9, 8);
  expected.merge(box(18, 10, 20, 12));
  EXPECT_EQ(lit(), expected);
  for (const Point& p : expected) EXPECT_EQ(GetPixel(p.first, p.second), kGreen);
  SetFillStyle(kEmptyFill, kGreen);  // the empty pattern fills with colour 0
  Bar(5, 6, 9, 8);
  EXPECT_EQ(lit(), box(18, 10, 20, 12));
}

TEST_F(GraphTest, FloodFillStopsAtTheBorderColourAndFillsThroughOthers) {
  SetColor(kCyan);
  Rectangle(10, 10, 50, 40);
  PutPixel(20, 20, kRed);       // other colours inside are filled over
  PutPixel(30, 30, kGreen);     // the fill colour itself too
  Line(0, 60, 60, 60);          // a cyan line outside stays as it is
  SetFillStyle(kSolidFill, kGreen);
  FloodFill(25, 25, kCyan);
  for (int y = 0; y < 70; ++y) {
    for (int x = 0; x < 70; ++x) {
      bool border = ((x == 10 || x == 50) && y >= 10 && y <= 40) ||
                    ((y == 10 || y == 40) && x >= 10 && x <= 50) || (y == 60 && x <= 60);
      bool inside = x > 10 && x < 50 && y > 10 && y < 40;
      int expected = border ? kCyan : inside ? kGreen : kBlack;
      ASSERT_EQ(GetPixel(x, y), expected) << x << "," << y;
    }
  }
  // Starting on the border colour, or outside the screen, fills nothing.
  SetFillStyle(kSolidFill, kRed);
  FloodFill(10, 20, kCyan);
  FloodFill(-1, 20, kCyan);
  FloodFill(640, 20, kCyan);
  EXPECT_EQ(GetPixel(10, 20), kCyan);
  EXPECT_EQ(GetPixel(5, 5), kBlack);
}

TEST_F(GraphTest, FloodFillDoesNotLeakThroughDiagonalLines) {
  SetColor(kWhite);
  Line(100, 50, 150, 100);
  Line(150, 100, 100, 150);
  Line(100, 150, 50, 100);
  Line(50, 100, 100, 50);
  SetFillStyle(kSolidFill, kBlue);
  FloodFill(100, 100, kWhite);
  EXPECT_EQ(GetPixel(100, 100), kBlue);
  EXPECT_EQ(GetPixel(100, 52), kBlue);
  EXPECT_EQ(GetPixel(60, 60), kBlack);
  EXPECT_EQ(GetPixel(140, 140), kBlack);
  EXPECT_EQ(GetPixel(0, 0), kBlack);
}

TEST_F(GraphTest, FloodFillOfTheWholeScreen) {
  SetFillStyle(kSolidFill, kYellow);
  FloodFill(320, 240, kWhite);
  for (std::uint8_t p : ScreenPixels()) ASSERT_EQ(p, kYellow);
}

// A random field of border pixels and other colours: the fill must reach
// exactly what a plain 4-connected search from the start reaches.
TEST_F(GraphTest, FloodFillMatchesASearchOnARandomField) {
  std::mt19937 random(866);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int r = static_cast<int>(random() % 100);
      if (r < 30) PutPixel(x, y, kLightRed);
      else if (r < 40) PutPixel(x, y, kBlue);
    }
  }
  SetFillStyle(kSolidFill, kBlack);
  Bar(318, 238, 322, 242);
  std::vector<std::uint8_t> before(ScreenPixels().begin(), ScreenPixels().end());
  std::vector<bool> reached(before.size(), false);
  std::deque<Point> queue{{320, 240}};
  reached[240 * kWidth + 320] = true;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    for (auto [nx, ny] : {Point{x - 1, y}, Point{x + 1, y}, Point{x, y - 1}, Point{x, y + 1}}) {
      if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
      std::size_t i = static_cast<std::size_t>(ny * kWidth + nx);
      if (reached[i] || before[i] == kLightRed) continue;
      reached[i] = true;
      queue.push_back({nx, ny});
    }
  }
  SetFillStyle(kSolidFill, kBlue);
  FloodFill(320, 240, kLightRed);
  auto after = ScreenPixels();
  std::size_t filled = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i], reached[i] ? kBlue : before[i]) << i % kWidth << "," << i / kWidth;
    filled += reached[i];
  }
  EXPECT_GT(filled, 100000u);  // the field was open enough to test something
}

TEST_F(GraphTest, EverythingIsClippedAtTheScreenEdges) {
  Line(-10, 5, 10, 5);
  Line(630, 7, 700, 7);
  Line(3, -20, 3, 2);
  Line(5, 470, 5, 600);
  Line(-100, -100, -1, -1);  // wholly outside
  Line(-32768, -32768, 32767, 32767);
  PutPixel(-1, 0, kRed);
  PutPixel(640, 0, kRed);
  PutPixel(0, 480, kRed);
  PutPixel(0, -1, kRed);
  Points expected = box(0, 5, 10, 5);
  expected.merge(box(630, 7, 639, 7));
  expected.merge(box(3, 0, 3, 2));
  expected.merge(box(5, 470, 5, 479));
  for (int i = 0; i < kHeight; ++i) expected.insert({i, i});
  EXPECT_EQ(lit(), expected);

  fresh();
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Line(0, 0, 9, 0);
  SetFillStyle(kSolidFill, kRed);
  Bar(635, 475, 700, 500);
  Bar(-50, 470, -1, 479);  // wholly outside
  SetTextStyle(kDefaultFont, kHorizontal, 2);
  OutTextXY(636, -4, "WW");
  Points clipped = box(0, 0, 9, 1);
  clipped.merge(box(635, 475, 639, 479));
  Points drawn = lit();
  for (const Point& p : clipped) EXPECT_TRUE(drawn.count(p));
  for (auto [x, y] : drawn) {
    bool in_text = x >= 636 && y < 12;
    EXPECT_TRUE(clipped.count({x, y}) || in_text) << x << "," << y;
  }
}

// The set pixels of `text` drawn by the font with its top left box corner
// at (x, y), horizontal or turned upward.
Points text_pixels(int x, int y, std::string_view text, int size, bool vertical) {
  Points points;
  int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* rows = kFont8x8[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])];
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if (((rows[gy] >> (7 - gx)) & 1) == 0) continue;
        int px = vertical ? x + gy * size : x + (8 * i + gx) * size;
        int py = vertical ? y + (8 * (n - 1 - i) + 7 - gx) * size : y + gy * size;
        for (const Point& p : box(px, py, px + size - 1, py + size - 1)) points.insert(p);
      }
    }
  }
  return points;
}

TEST_F(GraphTest, TextPlacementAndSize) {
  struct TextCase {
    int x, y, size;
    bool vertical;
    const char* text;
  };
  const TextCase cases[] = {
      {94, 70, 1, false, "12"},  {94, 399, 3, false, "*"}, {9, 2, 1, true, "   1.414"},
      {9, 413, 1, true, "-1.414"}, {200, 100, 4, true, "K"}, {0, 0, 2, false, "Ab\x86"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    fresh();
    SetColor(kYellow);
    SetTextStyle(kDefaultFont, c.vertical ? kVertical : kHorizontal, c.size);
    OutTextXY(c.x, c.y, c.text);
    Points expected = text_pixels(c.x, c.y, c.text, c.size, c.vertical);
    EXPECT_EQ(lit(), expected);
    // Every pixel lies in the text's box: size x 8 per character.
    int length = static_cast<int>(std::string_view(c.text).size()) * 8 * c.size;
    int w = c.vertical ? 8 * c.size : length;
    int h = c.vertical ? length : 8 * c.size;
    for (auto [x, y] : expected) {
      EXPECT_TRUE(x >= c.x && x < c.x + w && y >= c.y && y < c.y + h) << x << "," << y;
      EXPECT_EQ(GetPixel(x, y), kYellow);
    }
  }
}

// Vertical text reads upward: the first character is the lowest one, and the
// top of each glyph faces left.
TEST_F(GraphTest, VerticalTextReadsUpward) {
  SetTextStyle(kDefaultFont, kVertical, 1);
  OutTextXY(100, 100, "-|");
  Points drawn = lit();
  // "-" is a horizontal stroke, so turned it is vertical and lies in the
  // lower cell; "|" turned is horizontal and lies in the upper cell.
  std::set<int> dash_columns, bar_rows;
  for (auto [x, y] : drawn) {
    if (y >= 108) dash_columns.insert(x);
    else bar_rows.insert(y);
  }
  EXPECT_EQ(dash_columns.size(), 1u);
  EXPECT_EQ(bar_rows.size(), 1u);
}

TEST(FontTest, EveryPrintableCodeHasAGlyphAndLinesJoinTheirNeighbours) {
  auto blank = [](int code) {
    for (int r = 0; r < 8; ++r) {
      if (kFont8x8[code][r] != 0) return false;
    }
    return true;
  };
  for (int code = 1; code < 256; ++code) {
    if (code == ' ' || code == 0xFF) continue;  // blank and no-break space
    EXPECT_FALSE(blank(code)) << std::hex << code;
  }
  EXPECT_TRUE(blank(0));
  EXPECT_TRUE(blank(' '));
  std::set<std::vector<std::uint8_t>> ascii;
  for (int code = 0x21; code < 0x7F; ++code) ascii.insert({kFont8x8[code], kFont8x8[code] + 8});
  EXPECT_EQ(ascii.size(), 0x7Fu - 0x21u);
  // Box drawing lines run to the cell's edges, so neighbours join.
  const int horizontal = 0xC4, vertical = 0xB3, full_block = 0xDB;
  EXPECT_EQ(kFont8x8[horizontal][3], 0xFF);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(kFont8x8[vertical][r], 0x10);
    EXPECT_EQ(kFont8x8[full_block][r], 0xFF);
  }
}

TEST_F(GraphTest, ScreenModelAndDefaultsAfterEveryInitGraph) {
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_TRUE(GraphOpen());

  auto change_everything = [] {
    SetColor(kRed);
    SetFillStyle(kSolidFill, kGreen);
    SetLineStyle(kDottedLine, 0, kThickWidth);
    SetTextStyle(kDefaultFont, kVertical, 3);
    MoveTo(300, 200);
    Bar(0, 0, 639, 479);
  };
  auto expect_defaults = [] {
    for (std::uint8_t p : ScreenPixels()) ASSERT_EQ(p, 0);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    LineRel(10, 0);  // from (0, 0), solid, one pixel, colour 15
    Points expected = box(0, 0, 10, 0);
    SetFillStyle(kSolidFill, kWhite);
    OutTextXY(100, 100, "A");  // horizontal, size 1, colour 15
    expected.merge(text_pixels(100, 100, "A", 1, false));
    EXPECT_EQ(lit(), expected);
    for (const Point& p : expected) EXPECT_EQ(GetPixel(p.first, p.second), kWhite);
  };
  change_everything();
  // Again while open: a fresh screen.
  i16 driver = kDetect, mode = 0;
  InitGraph(driver, mode, " ");
  ASSERT_EQ(GraphResult(), kGraphOk);
  expect_defaults();
  {
    // The fill colour defaults to 15 as well.
    Bar(20, 20, 22, 22);
    EXPECT_EQ(GetPixel(21, 21), kWhite);
  }
  change_everything();
  CloseGraph();
  EXPECT_FALSE(GraphOpen());
  Line(0, 0, 100, 100);  // nothing while closed
  driver = kDetect;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), kGraphOk);
  expect_defaults();
}

TEST_F(GraphTest, OnlyTheDetectingDriverOpens) {
  CloseGraph();
  i16 driver = 9, mode = 2;
  InitGraph(driver, mode, "");
  EXPECT_NE(GraphResult(), kGraphOk);
  EXPECT_FALSE(GraphOpen());
  EXPECT_EQ(driver, 9);
}

}  // namespace
}  // namespace etudes::gfx
