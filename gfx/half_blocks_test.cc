/*
 * Paints rectangles on a black 640 x 480 picture, has half_block_cells turn it into cells and
 * compares one cell with the symbol and palette indices expected. The cases run through one table,
 * so a new one needs only a row there. The cells not looked at are checked only by their count.
 */
#include "gfx/half_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace etudes::gfx {
namespace {

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kRed = 4, kYellow = 14, kWhite = 15;

// x1 and y1 are exclusive, so {0, 35, 640, 36} is a line one pixel high.
struct Rect {
  int x0, y0, x1, y1, colour;
};

std::vector<std::uint8_t> picture(const std::vector<Rect>& rects) {
  std::vector<std::uint8_t> pixels(640 * 480, kBlack);
  // Later rectangles paint over earlier ones; nothing is clipped, so each must lie within the
  // picture.
  for (const Rect& r : rects) {
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) pixels[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint8_t>(r.colour);
    }
  }
  return pixels;
}

// At 64 x 24 cells each cell covers 10 x 20 pixels, each half 10 x 10; the
// cell looked at is the one at (column, row).
TEST(HalfBlocks, EachHalfShowsItsOwnColourAndThinLinesStay) {
  struct Case {
    std::string name;
    std::vector<Rect> rects;
    int columns, rows, column, row;
    Cell want;
  };
  // For the line at y = 35, cell row 1 covers y 20 to 39: black leads 190 to 10, the top half has
  // nothing else and stays black, the bottom half shows white.
  const std::vector<Case> cases = {
      {"one colour", {{0, 0, 640, 480, kGreen}}, 64, 24, 5, 5, {U' ', kGreen, kGreen}},
      {"top red, bottom blue", {{0, 0, 10, 10, kRed}, {0, 10, 10, 20, kBlue}}, 64, 24, 0, 0,
       {U'\u2580', kRed, kBlue}},
      {"a one-pixel line in the bottom half", {{0, 35, 640, 36, kWhite}}, 64, 24, 7, 1,
       {U'\u2580', kBlack, kWhite}},
      {"a one-pixel line down both halves", {{23, 0, 24, 480, kWhite}}, 64, 24, 2, 3, {U' ', kWhite, kWhite}},
      {"the commonest of the rare colours", {{0, 0, 1, 1, kYellow}, {1, 0, 3, 1, kGreen}}, 64, 24, 0, 0,
       {U'\u2580', kGreen, kBlack}},
      // Blue (1) is the cell's colour, so each half shows its red (4).
      {"a tie goes to the lower index", {{0, 0, 5, 20, kRed}, {5, 0, 10, 20, kBlue}}, 64, 24, 0, 0,
       {U' ', kRed, kRed}},
      {"the last pixel in the last cell", {{639, 479, 640, 480, kYellow}}, 80, 30, 79, 29,
       {U'\u2580', kBlack, kYellow}},
      {"more cells than pixels", {{639, 479, 640, 480, kYellow}}, 700, 300, 699, 299,
       {U'\u2580', kBlack, kYellow}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pixels = picture(c.rects);
    std::vector<Cell> cells = half_block_cells(pixels.data(), c.columns, c.rows);
    // Stops the test before a short result is indexed out of range.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.columns) * c.rows) << c.name;
    const Cell& got = cells[static_cast<std::size_t>(c.row) * c.columns + c.column];
    // std::hex stays in force, so fg and bg print in hex too: yellow as e.
    EXPECT_EQ(got, c.want) << c.name << ": U+" << std::hex << static_cast<int>(got.symbol) << " fg " << got.fg
                           << " bg " << got.bg;
  }
}

}  // namespace
}  // namespace etudes::gfx
