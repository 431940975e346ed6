#include "gfx/picture_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette.h"
#include "gfx/picture_fit.h"

namespace etudes::gfx {
namespace {

constexpr int kBlack = 0, kRed = 4, kWhite = 15;

// The colour a cell shows at the dot (x, y) of its 8 x 8, for the symbols a
// cell of two colours split in halves can take.
std::uint32_t shown_at(const Cell& cell, int x, int y) {
  bool fg = false;
  switch (cell.symbol) {
    case U' ': fg = false; break;
    case U'\u2588': fg = true; break;
    case U'\u2580': fg = y < 4; break;  // upper half
    case U'\u2584': fg = y >= 4; break;  // lower half
    case U'\u258C': fg = x < 4; break;  // left half
    case U'\u2590': fg = x >= 4; break;  // right half
    default: ADD_FAILURE() << "unexpected symbol U+" << std::hex << static_cast<int>(cell.symbol); break;
  }
  return fg ? cell.fg : cell.bg;
}

void fill(std::vector<std::uint8_t>* pixels, int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) (*pixels)[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint8_t>(colour);
  }
}

// At 80 x 24 the mosaic is 64 x 24 cells of 10 x 20 picture pixels. Most
// cells are of one colour; each cell must still show its own part of the
// picture, in its own place, whichever way the cells go through libchafa.
TEST(Mosaic, EachCellShowsItsOwnPartOfThePicture) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1, colour;  // a rectangle drawn on black
    int row, column;             // the cell it falls in
    std::uint32_t top_left, bottom_right;
  };
  const Case cases[] = {
      {"the whole last cell white", 630, 460, 640, 480, kWhite, 23, 63, kPalette[kWhite], kPalette[kWhite]},
      {"the upper half of the first cell white", 0, 0, 10, 10, kWhite, 0, 0, kPalette[kWhite], kPalette[kBlack]},
      {"the left half of a middle cell red", 300, 200, 305, 220, kRed, 10, 30, kPalette[kRed], kPalette[kBlack]},
  };
  const Placement p = fit_picture(PictureMode::kCells, {80, 24});
  ASSERT_EQ(p.columns, 64);
  ASSERT_EQ(p.rows, 24);
  for (SymbolSet symbols : {SymbolSet::kBlocks, SymbolSet::kHalfBlocks}) {
    Mosaic mosaic(symbols, ColourDepth::kTrue);
    for (const Case& c : cases) {
      if (symbols == SymbolSet::kHalfBlocks && c.x1 - c.x0 < 10) continue;  // no left half there
      SCOPED_TRACE(c.what);
      std::vector<std::uint8_t> pixels(640 * 480, kBlack);
      fill(&pixels, c.x0, c.y0, c.x1, c.y1, c.colour);
      std::vector<Cell> cells = mosaic.cells(pixels.data(), p.columns, p.rows);
      ASSERT_EQ(cells.size(), 64u * 24u);
      for (int row = 0; row < p.rows; ++row) {
        for (int column = 0; column < p.columns; ++column) {
          const Cell& cell = cells[static_cast<std::size_t>(row) * p.columns + column];
          if (row == c.row && column == c.column) {
            EXPECT_EQ(shown_at(cell, 0, 0), c.top_left);
            EXPECT_EQ(shown_at(cell, 7, 7), c.bottom_right);
          } else {
            EXPECT_EQ(shown_at(cell, 0, 0), kPalette[kBlack]) << "row " << row << " column " << column;
            EXPECT_EQ(shown_at(cell, 7, 7), kPalette[kBlack]) << "row " << row << " column " << column;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace etudes::gfx
