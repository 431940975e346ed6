/*
 * Draws the figure by scaling grid moves to pixels and drawing each as a line relative to where
 * the last one ended. The screen must be open before its size is read, and the cell sizes follow
 * from that size.
 */
#include "stepdraw/stepdraw.h"

#include "common/stop.h"
#include "gfx/graph.h"

namespace etudes::stepdraw {

namespace {

using namespace etudes::gfx;

// The figure's grid: 9 by 7 cells within a margin of 10 pixels.
constexpr i16 kMargin = 10;
constexpr i16 kColumns = 9;
constexpr i16 kRows = 7;

// Waits for Enter; whatever was typed before it is dropped.
void wait_for_enter(Console& console) { console.in().skip_line(); }

}  // namespace

Point Grid::pixel(i16 column, i16 row) const {
  return {add16(kMargin, mul16(a, column)), add16(kMargin, mul16(b, row))};
}

Point Grid::step(const Move& move) const { return {mul16(a, move.dx), mul16(b, move.dy)}; }

// Division drops the remainder: 639 gives 619 / 9 = 68, so nine columns end at pixel 622, a little
// short of the right margin.
Grid grid_for(i16 max_x, i16 max_y) {
  return {static_cast<i16>(sub16(max_x, 2 * kMargin) / kColumns),
          static_cast<i16>(sub16(max_y, 2 * kMargin) / kRows)};
}

int run(Io& io) {
  open_graphics_screen(io.console, std::string(kGraphicsError) + "\r\n", kExitGraphicsError);
  const i16 max_x = GetMaxX();
  const i16 max_y = GetMaxY();
  const Grid grid = grid_for(max_x, max_y);
  const i16 message_y = sub16(max_y, kMargin);

  OutTextXY(kMargin, message_y, kContinueMessage);
  SetLineStyle(kDottedLine, 0, kThickWidth);
  const Point start = grid.pixel(kStartColumn, kStartRow);
  MoveTo(start.x, start.y);
  for (const Move& move : kMoves) {
    const Point step = grid.step(move);
    LineRel(step.x, step.y);
    wait_for_enter(io.console);
  }

  // The old message must be painted over first: it is longer than the exit message and would show
  // through and beyond it.
  SetFillStyle(kSolidFill, kBlack);
  Bar(kMargin, message_y, sub16(max_x, kMargin), max_y);
  OutTextXY(kMargin, message_y, kExitMessage);
  wait_for_enter(io.console);
  CloseGraph();
  return 0;
}

}  // namespace etudes::stepdraw
