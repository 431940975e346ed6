/*
 * Works out the picture's size and place by integer arithmetic. fit_picture turns the terminal
 * into an available area, in image pixels or mosaic pixels, has fit_inside choose scale and size
 * within it, then converts that size back to cells and centres them.
 */
#include "gfx/picture_fit.h"

#include <algorithm>
#include <cstdint>

#include "gfx/canvas.h"

namespace etudes::gfx {

namespace {

constexpr int kWidth = Canvas::kWidth;
constexpr int kHeight = Canvas::kHeight;

// The largest size of aspect 4:3 inside w x h, at most 640 x 480 times
// max_scale; the integer scale when one fits.
void fit_inside(std::int64_t w, std::int64_t h, int max_scale, Placement* p) {
  // The divisions round down, so the smallest of the three is the largest whole scale that fits
  // both ways; 0 means not even 1x fits.
  std::int64_t scale = std::min<std::int64_t>({w / kWidth, h / kHeight, max_scale});
  if (scale >= 1) {
    p->scale = static_cast<int>(scale);
    p->width = static_cast<int>(kWidth * scale);
    p->height = static_cast<int>(kHeight * scale);
    return;
  }
  p->scale = 0;
  // Compares w / h with 4:3 by cross-multiplying, so nothing is rounded. An 80 x 48 area gives
  // 38400 > 30720: the height limits, and the width becomes 48 * 640 / 480 = 64. The floor of 1
  // keeps a tiny terminal from getting an empty picture.
  if (w * kHeight <= h * kWidth) {
    p->width = static_cast<int>(std::max<std::int64_t>(1, w));
    p->height = static_cast<int>(std::max<std::int64_t>(1, w * kHeight / kWidth));
  } else {
    p->height = static_cast<int>(std::max<std::int64_t>(1, h));
    p->width = static_cast<int>(std::max<std::int64_t>(1, h * kWidth / kHeight));
  }
}

int ceil_div(int a, int b) { return (a + b - 1) / b; }

}  // namespace

Placement fit_picture(PictureMode mode, const TerminalGeometry& terminal) {
  Placement p;
  const int columns = std::max(1, terminal.columns);
  const int rows = std::max(1, terminal.rows);
  if (mode == PictureMode::kCells) {
    fit_inside(columns, 2 * static_cast<std::int64_t>(rows), 1, &p);
    p.columns = p.width;
    p.rows = ceil_div(p.height, 2);
    p.left = (columns - p.columns) / 2;
    p.top = (rows - p.rows) / 2;
    return p;
  }
  p.cell_width = terminal.cell_width > 0 ? terminal.cell_width : kDefaultCellWidth;
  p.cell_height = terminal.cell_height > 0 ? terminal.cell_height : kDefaultCellHeight;
  const int usable_rows = std::max(1, rows - 1);
  // Widened before multiplying: 65535 columns of 65535 pixels would overflow an int.
  fit_inside(static_cast<std::int64_t>(columns) * p.cell_width,
             static_cast<std::int64_t>(usable_rows) * p.cell_height, kMaxImageScale, &p);
  p.columns = std::min(columns, ceil_div(p.width, p.cell_width));
  p.rows = std::min(usable_rows, ceil_div(p.height, p.cell_height));
  p.left = (columns - p.columns) / 2;
  p.top = (usable_rows - p.rows) / 2;
  return p;
}

}  // namespace etudes::gfx
