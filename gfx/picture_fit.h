// Where the 640 x 480 picture goes in a terminal: how large, at which cell,
// covering how many cells, for each way a terminal can show it.
//
// Contract:
// - Images (sixel, kitty, iTerm2) use the window less its last row (so that
//   nothing scrolls): the largest integer scale that fits, at most
//   kMaxImageScale, else shrunk to fit keeping the aspect; centred.
// - Character cells show the picture as a mosaic of columns x 2 rows of
//   square "mosaic pixels" per cell line (cells are about twice as high as
//   wide): at most 640 x 480 of them (the picture at 1x), else shrunk to
//   fit; centred.
// - The result is bounded whatever the terminal claims (65535 x 65535 cells
//   or pixels).
#pragma once

namespace etudes::gfx {

enum class PictureMode { kSixel, kKitty, kIterm, kCells };

struct TerminalGeometry {
  int columns = 80;
  int rows = 24;
  int cell_width = 0;  // pixels, 0 when unknown
  int cell_height = 0;
};

struct Placement {
  int left = 0;     // the first cell column and row, from 0
  int top = 0;
  int columns = 1;  // the cells the picture covers
  int rows = 1;
  int width = 1;    // the picture's size: image pixels, or mosaic pixels
  int height = 1;
  int scale = 0;    // the integer scale, 0 when shrunk
  int cell_width = 8;   // the cell size the image is made for
  int cell_height = 16;
};

// The largest integer scale of an image: 2560 x 1920 fills a 4K screen.
constexpr int kMaxImageScale = 4;
// The cell size taken when the terminal tells none.
constexpr int kDefaultCellWidth = 8;
constexpr int kDefaultCellHeight = 16;

Placement fit_picture(PictureMode mode, const TerminalGeometry& terminal);

}  // namespace etudes::gfx
