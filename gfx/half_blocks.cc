#include "gfx/half_blocks.h"

#include <algorithm>
#include <array>

#include "gfx/canvas.h"

namespace etudes::gfx {

namespace {

constexpr int kWidth = Canvas::kWidth;
constexpr int kHeight = Canvas::kHeight;

using Counts = std::array<int, 16>;

// How many pixels of each colour the rectangle [x0, x1) x [y0, y1) holds.
Counts count_colours(const std::uint8_t* pixels, int x0, int x1, int y0, int y1) {
  Counts counts{};
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * kWidth;
    for (int x = x0; x < x1; ++x) ++counts[row[x] & 15];
  }
  return counts;
}

// The commonest colour of `counts` other than `except` (-1 for none), the
// lower index on a tie; -1 when there is none.
int commonest(const Counts& counts, int except) {
  int best = -1;
  for (int c = 0; c < 16; ++c) {
    if (c == except || counts[static_cast<std::size_t>(c)] == 0) continue;
    if (best < 0 || counts[static_cast<std::size_t>(c)] > counts[static_cast<std::size_t>(best)]) best = c;
  }
  return best;
}

// The pixels [first, second) that part `i` of `parts` covers over `size`:
// at least one each.
std::pair<int, int> span(int i, int parts, int size) {
  const int from = std::min(i * size / parts, size - 1);
  return {from, std::max(from + 1, (i + 1) * size / parts)};
}

}  // namespace

std::vector<Cell> half_block_cells(const std::uint8_t* pixels, int columns, int rows) {
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(columns) * rows);
  for (int row = 0; row < rows; ++row) {
    const auto [top0, top1] = span(2 * row, 2 * rows, kHeight);
    const auto [bottom0, bottom1] = span(2 * row + 1, 2 * rows, kHeight);
    for (int column = 0; column < columns; ++column) {
      const auto [x0, x1] = span(column, columns, kWidth);
      const Counts top = count_colours(pixels, x0, x1, top0, top1);
      const Counts bottom = count_colours(pixels, x0, x1, bottom0, bottom1);
      Counts whole;
      for (std::size_t c = 0; c < 16; ++c) whole[c] = top[c] + bottom[c];
      const int main = commonest(whole, -1);
      const int upper = commonest(top, main);
      const int lower = commonest(bottom, main);
      Cell cell;
      cell.fg = static_cast<std::uint32_t>(upper >= 0 ? upper : main);
      cell.bg = static_cast<std::uint32_t>(lower >= 0 ? lower : main);
      cell.symbol = cell.fg == cell.bg ? U' ' : U'\u2580';
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace etudes::gfx
