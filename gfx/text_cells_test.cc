/*
 * Checks how texts drawn on a canvas turn into placed characters. Most tests draw with out_text,
 * hand the canvas's shown texts and pixels to place_text with a fitted placement, and compare
 * cells, symbols or colours. The others look at the size threshold and at which texts the canvas
 * still reports. The expected cells depend on the 640 x 480 screen and on the placements that
 * fit_picture returns.
 */
#include "gfx/text_cells.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gfx/canvas.h"
#include "gfx/picture_fit.h"

namespace etudes::gfx {
namespace {

constexpr int kBlack = 0, kBlue = 1, kBrown = 6, kWhite = 15, kYellow = 14, kCyan = 3;

// The characters of a placed text as a map from (row, column).
std::map<std::pair<int, int>, CellChar> by_cell(const std::vector<CellChar>& chars) {
  // When two characters share a cell, the later one replaces the earlier.
  std::map<std::pair<int, int>, CellChar> m;
  for (const CellChar& c : chars) m[{c.row, c.column}] = c;
  return m;
}

Placement cells_80x24() { return fit_picture(PictureMode::kCells, {80, 24}); }

TEST(TextCells, HorizontalTextSideBySideWhereCellsAreWide) {
  Canvas canvas;
  canvas.state().colour = kYellow;
  canvas.out_text(2, 471, "   0.000");  // plotfx's left bound
  Placement p = cells_80x24();          // 64 x 24 cells, 10 x 20 pixels each
  auto chars = by_cell(place_text(canvas.shown_text(), canvas.pixels(), p));
  // The three leading blanks are dropped. The other centres lie at x 30, 38, 46, 54 and 62, the
  // first two both in column 3, so the characters are set side by side.
  ASSERT_EQ(chars.size(), 5u);
  std::string row;
  // From the cell of the first digit's centre (x 30).
  for (int column = 3; column <= 7; ++column) row.push_back(static_cast<char>(chars.at({23, column}).symbol));
  EXPECT_EQ(row, "0.000");
  EXPECT_EQ(chars.at({23, 3}).colour, kYellow);
  EXPECT_EQ(chars.at({23, 3}).background, kBlack);
  // Near the right edge the text moves inside the picture.
  canvas.out_text(573, 471, "   6.283");
  // The first digit's centre, x 601, is in column 60; five characters from there would pass the
  // last column, 63, so they start at 59.
  auto right = by_cell(place_text(canvas.shown_text(), canvas.pixels(), p));
  EXPECT_EQ(right.at({23, 63}).symbol, U'3');
  EXPECT_EQ(right.at({23, 59}).symbol, U'6');
}

TEST(TextCells, VerticalTextReadsUpwardOneCharacterARow) {
  Canvas canvas;
  canvas.state().colour = kYellow;
  canvas.state().vertical_text = true;
  canvas.out_text(9, 2, "   1.414");  // plotfx's largest value
  Placement p = cells_80x24();
  std::vector<CellChar> chars = place_text(canvas.shown_text(), canvas.pixels(), p);
  ASSERT_EQ(chars.size(), 5u);
  std::string upward;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    EXPECT_EQ(chars[i].column, 1);
    if (i > 0) {
      EXPECT_EQ(chars[i].row, chars[i - 1].row - 1);
    }
    upward.push_back(static_cast<char>(chars[i].symbol));
  }
  EXPECT_EQ(upward, "1.414");
  // The first centre falls in row 1, and five rows upward from there would end at -3, so the text
  // starts at row 4 instead.
  EXPECT_EQ(chars.back().row, 0);  // moved inside the picture
}

TEST(TextCells, EachCharacterInItsOwnCellWhereCellsAreNarrow) {
  Canvas canvas;
  canvas.state().text_size = 3;
  canvas.out_text(100, 100, "AB");  // 24-pixel glyphs
  Placement p = fit_picture(PictureMode::kCells, {200, 75});  // 200 x 150 mosaic: 3.2 pixels a cell
  ASSERT_TRUE(shown_as_characters(3, p));
  std::vector<CellChar> chars = place_text(canvas.shown_text(), canvas.pixels(), p);
  ASSERT_EQ(chars.size(), 2u);
  // Centres 112 and 136 give columns 35 and 42; as these differ, the gap between the letters
  // stays.
  EXPECT_EQ(chars[0].column, (100 + 12) * p.width / 640);
  EXPECT_EQ(chars[1].column, (124 + 12) * p.width / 640);
}

TEST(TextCells, LegibleGlyphsStayAsDrawn) {
  Placement full = fit_picture(PictureMode::kCells, {640, 240});
  // One mosaic pixel per dot is already enough, as 640 is not below 640.
  EXPECT_FALSE(shown_as_characters(1, full));
  Placement p = fit_picture(PictureMode::kCells, {240, 80});  // 213 mosaic pixels wide
  EXPECT_TRUE(shown_as_characters(1, p));
  // The two sides of the limit: 3 x 213 is 639, 4 x 213 is 852.
  EXPECT_TRUE(shown_as_characters(3, p));
  EXPECT_FALSE(shown_as_characters(4, p));
}

TEST(TextCells, ATextDrawnOverOrClearedIsGone) {
  Canvas canvas;
  canvas.out_text(10, 10, "Press ENTER");
  canvas.out_text(10, 30, "kept");
  canvas.state().fill_colour = kBlack;
  // Rows 8 to 20 take in the first text's 8-pixel glyphs from row 10 but nothing of the text at
  // row 30.
  canvas.bar(0, 8, 639, 20);  // clears the first text
  canvas.out_text(10, 10, "Done");
  std::vector<TextRun> shown = canvas.shown_text();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "kept");
  EXPECT_EQ(shown[1].text, "Done");
  canvas.reset();
  EXPECT_TRUE(canvas.shown_text().empty());
}

TEST(TextCells, PiecesKeepTheirColourAgainstTheirSquare) {
  struct Case {
    const char* name;
    int square, piece, background;
  };
  const Case cases[] = {
      {"brown king on black", kBlack, kBrown, kBlack},
      {"brown king on white", kWhite, kBrown, kWhite},
      {"yellow king on white", kWhite, kYellow, kBlack},  // too pale on white
      {"yellow queen on black", kBlack, kYellow, kBlack},
      {"cyan digit on blue", kBlue, kCyan, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    canvas.state().fill_colour = c.square;
    canvas.bar(0, 0, 639, 479);
    canvas.state().colour = c.piece;
    canvas.state().text_size = 3;
    // The 24-pixel glyph has its centre at 300, 228, in a cell that holds no colours but the
    // piece's and the square's.
    canvas.out_text(288, 216, "K");
    std::vector<CellChar> chars = place_text(canvas.shown_text(), canvas.pixels(), cells_80x24());
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].symbol, U'K');
    EXPECT_EQ(chars[0].colour, c.piece);
    EXPECT_EQ(chars[0].background, c.background);
    EXPECT_GE(contrast_ratio(chars[0].colour, chars[0].background), kMinContrast);
  }
}

TEST(TextCells, CodePage866ComesOutAsTheTerminalsCharacters) {
  Canvas canvas;
  // The last byte is a control code, so its symbol comes from the table of control symbols and not
  // from code page 866.
  canvas.out_text(100, 100, "\x8f\xe0\xa8\xa2\xa5\xe2\x01");  // "Привет" and a smiling face
  std::vector<CellChar> chars = place_text(canvas.shown_text(), canvas.pixels(), cells_80x24());
  std::u32string text;
  for (const CellChar& c : chars) text.push_back(c.symbol);
  EXPECT_EQ(text, U"Привет☺");
}

}  // namespace
}  // namespace etudes::gfx
