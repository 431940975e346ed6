// The picture of the graphics screen and the drawing state: the 640 x 480
// colour indices and the operations that draw on them. Pure memory; showing
// the picture is the screen's job (graph.cc).
//
// Every operation clips at the screen's edges, pixel by pixel, so that any
// 16-bit coordinates are safe. Lines have one rasteriser: the same pixels for
// both directions of a line, both end points included, one pixel per step of
// the longer axis.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/int16.h"

namespace etudes::gfx {

struct DrawState {
  int colour = 15;
  int fill_pattern = 1;
  int fill_colour = 15;
  bool dotted = false;
  bool thick = false;
  bool vertical_text = false;
  int text_size = 1;
  i16 x = 0;  // the current point
  i16 y = 0;
};

// A text as the program wrote it, beside its pixels: where a shrunk picture
// makes the glyphs illegible, the terminal shows it as characters.
struct TextRun {
  int x = 0;  // OutTextXY's point
  int y = 0;
  bool vertical = false;
  int size = 1;
  int colour = 15;
  std::string text;  // code page 866
};

class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  // The on/off pattern of dotted lines, the first pixel in the top bit: two
  // pixels on, two off.
  static constexpr std::uint16_t kDotPattern = 0xCCCC;
  // The most texts kept beside the pixels; beyond it those no longer shown,
  // then the oldest, are dropped.
  static constexpr std::size_t kMaxTextRuns = 1024;

  Canvas();

  // All pixels 0 and the default state.
  void reset();

  DrawState& state() { return state_; }
  const DrawState& state() const { return state_; }

  void line(int x1, int y1, int x2, int y2);
  void rectangle(int x1, int y1, int x2, int y2);
  void bar(int x1, int y1, int x2, int y2);
  void flood_fill(int x, int y, int border);
  void put_pixel(int x, int y, int colour);
  void out_text(int x, int y, std::string_view text);

  // The texts still to be seen: those of which every glyph pixel on the
  // screen still has the text's colour (a text drawn over, or cleared by a
  // bar, is gone), oldest first.
  std::vector<TextRun> shown_text() const;

  // The colour at (x, y); 0 outside.
  int pixel(int x, int y) const;
  const std::uint8_t* pixels() const { return pixels_.data(); }

 private:
  static bool inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  void plot(int x, int y, int colour) {
    if (inside(x, y)) pixels_[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(colour);
  }
  // A rectangle of the given colour, clipped; empty when x2 < x1 or y2 < y1.
  void fill_rect(int x1, int y1, int x2, int y2, int colour);
  // The pen of a line at one of its pixels: three pixels across the line's
  // direction when thick.
  void plot_pen(int x, int y, bool x_major);
  // Calls fn(px, py) for the top left pixel of each set glyph dot of `run`,
  // each dot being size x size pixels.
  template <typename Fn>
  static void for_each_dot(const TextRun& run, Fn&& fn);
  bool still_shown(const TextRun& run) const;
  // Keeps the list of texts bounded: drops texts no longer shown.
  void prune_text();
  // A fresh mark for flood_fill's visited pixels.
  std::uint16_t next_fill_mark();

  DrawState state_;
  std::vector<std::uint8_t> pixels_;
  std::vector<TextRun> text_;
  // Flood fill: the pixels visited by the fill whose mark they hold, and the
  // seeds still to be expanded (kept to avoid allocating per fill).
  std::vector<std::uint16_t> visited_;
  std::uint16_t fill_mark_ = 0;
  std::vector<std::int32_t> seeds_;
};

}  // namespace etudes::gfx
