// The canvas on its own, without the graphics services: the picture and the
// drawing state it owns, and its operations' edges.
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace etudes::gfx {
namespace {

int lit_count(const Canvas& c) {
  const std::uint8_t* p = c.pixels();
  return static_cast<int>(std::count_if(p, p + Canvas::kWidth * Canvas::kHeight, [](std::uint8_t v) { return v != 0; }));
}

TEST(Canvas, StartsBlackWithTheDefaultStateAndResetsToIt) {
  Canvas c;
  EXPECT_EQ(lit_count(c), 0);
  EXPECT_EQ(c.state().colour, 15);
  EXPECT_EQ(c.state().fill_colour, 15);
  c.state().colour = 4;
  c.state().x = 30;
  c.line(0, 0, 9, 0);
  EXPECT_EQ(lit_count(c), 10);
  c.reset();
  EXPECT_EQ(lit_count(c), 0);
  EXPECT_EQ(c.state().colour, 15);
  EXPECT_EQ(c.state().x, 0);
}

// The geometry is the canvas's: its corners are there, one step beyond them
// is nothing, and drawing there changes nothing.
TEST(Canvas, ClipsAtItsOwnEdges) {
  Canvas c;
  const int right = Canvas::kWidth - 1, bottom = Canvas::kHeight - 1;
  c.put_pixel(right, bottom, 9);
  c.put_pixel(0, 0, 25);  // low 4 bits: 9
  EXPECT_EQ(c.pixel(right, bottom), 9);
  EXPECT_EQ(c.pixel(0, 0), 9);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {right + 1, 0}, {0, bottom + 1}, {-32768, 32767}}) {
    c.put_pixel(x, y, 12);
    EXPECT_EQ(c.pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(lit_count(c), 2);
  c.bar(-100, -100, 100000, 100000);  // the whole picture, no further
  EXPECT_EQ(lit_count(c), Canvas::kWidth * Canvas::kHeight);
}

TEST(Canvas, BarTakesItsCornersInEitherOrderAndFloodFillStopsAtTheBorder) {
  Canvas c;
  c.state().fill_colour = 2;
  c.bar(20, 20, 10, 10);
  EXPECT_EQ(lit_count(c), 121);
  c.state().colour = 14;
  c.rectangle(100, 100, 110, 110);
  c.state().fill_colour = 3;
  c.flood_fill(105, 105, 14);
  EXPECT_EQ(c.pixel(105, 105), 3);
  EXPECT_EQ(c.pixel(101, 101), 3);
  EXPECT_EQ(c.pixel(100, 100), 14);
  EXPECT_EQ(c.pixel(111, 111), 0);
  EXPECT_EQ(lit_count(c), 121 + 11 * 11);
}

}  // namespace
}  // namespace etudes::gfx
