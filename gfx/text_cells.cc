/*
 * Turns drawn texts into characters for a character-cell picture. For each run whose glyph dots
 * would come out smaller than a mosaic pixel, the blanks at its ends are dropped and the remaining
 * glyph centres are mapped from screen pixels to cells; characters that would share a cell are
 * spread out along the run. The background is then counted from the pixels under the final cell,
 * so the pixels must be those of the picture the texts were drawn in.
 */
#include "gfx/text_cells.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/cp866.h"
#include "gfx/font8x8.h"
#include "gfx/palette.h"

namespace etudes::gfx {

namespace {

constexpr int kWidth = Canvas::kWidth;
constexpr int kHeight = Canvas::kHeight;
constexpr int kBlack = 0;
constexpr int kWhite = 15;

// The symbols the font shows for the control codes 1 to 31.
constexpr char32_t kControlSymbols[32] = {
    U' ',  U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

char32_t symbol_of(unsigned char code) {
  if (code < 32) return kControlSymbols[code];
  if (code == 127) return U'⌂';
  if (code == 255) return U' ';
  return cp866::to_unicode(code);
}

// Judges by the glyph's rows, not by the code, so any code whose glyph has no dots counts as
// blank.
bool blank(unsigned char code) {
  for (std::uint8_t row : kFont8x8[code]) {
    if (row != 0) return false;
  }
  return true;
}

double luminance(int colour) {
  std::uint32_t rgb = kPalette[static_cast<std::size_t>(colour & 15)];
  auto channel = [](std::uint8_t v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(red_of(rgb)) + 0.7152 * channel(green_of(rgb)) + 0.0722 * channel(blue_of(rgb));
}

// Screen pixels to cells of the picture.
struct CellMap {
  const Placement& p;
  int column_of(int x) const { return std::clamp(x * p.width / kWidth, 0, p.columns - 1); }
  // A cell is two mosaic pixels high, hence the halving: with a height of 48, y 475 gives mosaic
  // row 47 and cell row 23.
  int row_of(int y) const { return std::clamp(y * p.height / kHeight / 2, 0, p.rows - 1); }
  int x_of(int column) const { return column * kWidth / p.width; }
  int y_of(int row) const { return row * 2 * kHeight / p.height; }
};

// The commonest colour other than `colour` among the pixels of a cell.
int background_of(const std::uint8_t* pixels, const CellMap& map, int column, int row, int colour) {
  std::array<int, 16> count{};
  // Taking at least one pixel each way keeps the count from being empty when two cell edges round
  // to the same pixel.
  const int x0 = map.x_of(column), x1 = std::min(kWidth, std::max(x0 + 1, map.x_of(column + 1)));
  const int y0 = map.y_of(row), y1 = std::min(kHeight, std::max(y0 + 1, map.y_of(row + 1)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) ++count[pixels[y * kWidth + x] & 15];
  }
  count[static_cast<std::size_t>(colour)] = 0;
  // A cell filled with the text's colour alone gives black, and on a tie the lower index wins.
  // Black text in an all-black cell then has ratio 1 below and gets white.
  int best = kBlack;
  for (int c = 0; c < 16; ++c) {
    if (count[static_cast<std::size_t>(c)] > count[static_cast<std::size_t>(best)]) best = c;
  }
  if (count[static_cast<std::size_t>(best)] == 0) best = kBlack;
  if (contrast_ratio(colour, best) >= kMinContrast) return best;
  return contrast_ratio(colour, kBlack) >= contrast_ratio(colour, kWhite) ? kBlack : kWhite;
}

// The cells of k characters along one axis: each in the cell of its centre
// when those all differ, else one cell after the other from the cell of the
// first character's centre; kept inside 0 .. limit-1.
std::vector<int> line_up(const std::vector<int>& ideal, int step, int limit) {
  const int k = static_cast<int>(ideal.size());
  bool distinct = true;
  // Comparing neighbours is enough: the centres run in one direction, so equal cells are adjacent.
  for (int i = 1; i < k; ++i) distinct = distinct && ideal[static_cast<std::size_t>(i)] != ideal[static_cast<std::size_t>(i - 1)];
  if (distinct) return ideal;
  int first = ideal.front();
  int low = step > 0 ? first : first - (k - 1);
  // With 64 columns, five characters from column 60 would end at 64, so low becomes 59. The inner
  // max keeps the upper bound from falling below 0, which std::clamp requires.
  low = std::clamp(low, 0, std::max(0, limit - k));
  first = step > 0 ? low : low + (k - 1);
  std::vector<int> cells(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) cells[static_cast<std::size_t>(i)] = first + step * i;
  return cells;
}

void place_run(const TextRun& run, const std::uint8_t* pixels, const CellMap& map, std::vector<CellChar>* out) {
  const int n = static_cast<int>(run.text.size());
  const int dot = run.size;
  const int glyph = 8 * dot;
  // Only the ends move; centres still use the index in the whole text, so leading blanks keep
  // their share of the distance.
  int a = 0, b = n - 1;
  while (a < n && blank(static_cast<unsigned char>(run.text[static_cast<std::size_t>(a)]))) ++a;
  while (b > a && blank(static_cast<unsigned char>(run.text[static_cast<std::size_t>(b)]))) --b;
  // An empty or all-blank text ends here, so line_up gets at least one cell.
  if (a >= n) return;
  // The centre of character i along the text's axis: x rightward, or y of
  // a vertical text (its first character at the bottom).
  auto centre = [&](int i) {
    return run.vertical ? run.y + (n - 1 - i) * glyph + glyph / 2 : run.x + i * glyph + glyph / 2;
  };
  std::vector<int> ideal;
  for (int i = a; i <= b; ++i) ideal.push_back(run.vertical ? map.row_of(centre(i)) : map.column_of(centre(i)));
  const int limit = run.vertical ? map.p.rows : map.p.columns;
  std::vector<int> along = line_up(ideal, run.vertical ? -1 : 1, limit);
  const int across = run.vertical ? map.column_of(run.x + glyph / 2) : map.row_of(run.y + glyph / 2);
  const int count = std::min(b - a + 1, limit);
  for (int k = 0; k < count; ++k) {
    CellChar c;
    c.column = run.vertical ? across : along[static_cast<std::size_t>(k)];
    c.row = run.vertical ? along[static_cast<std::size_t>(k)] : across;
    c.symbol = symbol_of(static_cast<unsigned char>(run.text[static_cast<std::size_t>(a + k)]));
    c.colour = run.colour & 15;
    c.background = background_of(pixels, map, c.column, c.row, c.colour);
    out->push_back(c);
  }
}

}  // namespace

// The limit itself keeps the glyphs: size 3 at width 213 gives 639 and characters, size 1 at width
// 640 does not.
bool shown_as_characters(int size, const Placement& placement) {
  return static_cast<long>(size) * placement.width < kWidth;
}

// Characters come out run by run in reading order; where two runs fall in one cell, both entries
// stay, the later run's last.
std::vector<CellChar> place_text(const std::vector<TextRun>& runs, const std::uint8_t* pixels,
                                 const Placement& placement) {
  std::vector<CellChar> out;
  CellMap map{placement};
  for (const TextRun& run : runs) {
    if (shown_as_characters(run.size, placement)) place_run(run, pixels, map, &out);
  }
  return out;
}

double contrast_ratio(int a, int b) {
  double la = luminance(a), lb = luminance(b);
  // The 0.05 keeps the divisor above zero and caps the ratio at 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace etudes::gfx
