// stepdraw: draws a fixed closed figure of 23 horizontal and vertical
// strokes on a grid of 9 by 7 cells that fills the screen, one dotted thick
// stroke at a time, each stroke followed by a wait for Enter; after the last
// one it asks for Enter once more and returns to text mode.
//
// Grid position (c, r) is pixel (10 + a*c, 10 + b*r) with the cell sizes
// a = (max x - 20) div 9 and b = (max y - 20) div 7; the figure starts at
// (7, 3) and its moves bring it back there. All of it is 16-bit arithmetic.
#pragma once

#include <array>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::stepdraw {

constexpr std::string_view kContinueMessage = "Press ENTER to continue...";
constexpr std::string_view kExitMessage = "Press ENTER to exit...";
constexpr std::string_view kGraphicsError = "Graphics error!";

// Exit codes: 0 after the last Enter; kExitGraphicsError when the graphics
// screen cannot be opened.
constexpr int kExitGraphicsError = 1;

struct Move {
  i16 dx;
  i16 dy;
};

// The figure: grid steps, applied in this order from the start.
constexpr std::array<Move, 23> kMoves = {{
    {1, 0}, {0, 3},  {-5, 0}, {0, -1}, {-1, 0}, {0, -1}, {-1, 0}, {0, -3},
    {5, 0}, {0, 1},  {-4, 0}, {0, 2},  {1, 0},  {0, -1}, {3, 0},  {0, 1},
    {-3, 0}, {0, 1}, {4, 0},  {0, -3}, {-1, 0}, {0, 1},  {1, 0},
}};
constexpr i16 kStartColumn = 7;
constexpr i16 kStartRow = 3;

struct Point {
  i16 x;
  i16 y;
  friend bool operator==(const Point&, const Point&) = default;
};

// The cell sizes for a screen whose largest coordinates are max_x, max_y.
struct Grid {
  i16 a;  // cell width
  i16 b;  // cell height
  // The pixel of grid position (column, row).
  Point pixel(i16 column, i16 row) const;
  // The pixel step of a move.
  Point step(const Move& move) const;
};
Grid grid_for(i16 max_x, i16 max_y);

// The program: the figure stroke by stroke, then the exit message.
int run(Io& io);

}  // namespace etudes::stepdraw
