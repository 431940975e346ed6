// The picture as the terminal is sent it: scaled to its placement, and
// encoded by libchafa, as an image (sixel, kitty, iTerm2) or as a mosaic of
// character cells with their colours.
//
// Contract:
// - picture_rgba: the 640 x 480 colour indices at the placement's size
//   (an integer scale repeats pixels, a smaller size averages the pixels
//   each one covers), padded with black: to whole cells, or for sixel to a
//   height of whole sixel bands (6 pixels).
// - encode_image: the image sequence for the terminal, to be written with the
//   cursor at the image's top left cell; the image's pixels are sent as they
//   are (a sixel image must be whole bands high, any other whole cells). A
//   kitty image carries `kitty_id`, asks for no answer and leaves the cursor
//   where it was; it is written in bands of cell rows on threads of its own.
// - Mosaic: one symbol and two colours per cell, libchafa's choice for the
//   cell's pixels; the colours are 0xRRGGBB in 24-bit colour, else the
//   terminal's colour numbers (0-255, or 0-15).
// - libchafa is called through the table chafa_library.h loads: encode_image
//   and Mosaic are for use once load_chafa() has succeeded (picture_rgba and
//   crop need no library).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/terminal_caps.h"
#include "gfx/picture_fit.h"

typedef struct ChafaCanvas ChafaCanvas;
typedef struct ChafaCanvasConfig ChafaCanvasConfig;

namespace etudes::gfx {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // 4 per pixel, row by row
};

RgbaImage picture_rgba(const std::uint8_t* pixels, const Placement& placement, PictureMode mode);

// The height of a sixel band.
constexpr int kSixelBand = 6;

// The rectangle of `image` from (x, y), w x h pixels; black where it lies
// outside the image.
RgbaImage crop(const RgbaImage& image, int x, int y, int w, int h);

std::string encode_image(PictureMode mode, const RgbaImage& image, int columns, int rows,
                         int kitty_id);

struct Cell {
  char32_t symbol = U' ';
  std::uint32_t fg = 0;
  std::uint32_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// Which symbols a mosaic may use.
enum class SymbolSet {
  kHalfBlocks,  // the upper and lower half block, space and full block
  kBlocks,      // the block elements: halves, quadrants, eighths
};

class Mosaic {
 public:
  Mosaic(SymbolSet symbols, ColourDepth depth);
  ~Mosaic();
  Mosaic(const Mosaic&) = delete;
  Mosaic& operator=(const Mosaic&) = delete;

  // The cells of the 640 x 480 colour indices at columns x rows, row by row.
  std::vector<Cell> cells(const std::uint8_t* pixels, int columns, int rows);
  ColourDepth depth() const { return depth_; }

 private:
  void set_geometry(int columns, int rows);
  void put_cell_dots(const std::uint8_t* pixels, int column, int row, int slot);
  void ensure_canvas(int rows);
  Cell packed_cell(int slot);

  SymbolSet symbols_;
  ColourDepth depth_;
  int columns_ = 0;
  int rows_ = 0;
  // The picture pixels [first, second) each dot column and dot row covers.
  std::vector<std::pair<int, int>> dot_columns_;
  std::vector<std::pair<int, int>> dot_rows_;
  ChafaCanvasConfig* config_ = nullptr;
  ChafaCanvas* canvas_ = nullptr;
  int canvas_columns_ = 0;
  int canvas_rows_ = 0;
  std::vector<std::uint8_t> rgba_;  // the packed cells' dots
};

}  // namespace etudes::gfx
