#include "queenmate/queenmate.h"

#include <string_view>

#include "common/number_text.h"
#include "common/stop.h"
#include "gfx/graph.h"
#include "queenmate/rules.h"
#include "queenmate/strategy.h"

namespace etudes::queenmate {

namespace {

using namespace etudes::gfx;

constexpr i16 kLineColour = kCyan;
constexpr i16 kUserColour = kBrown;
constexpr i16 kComputerColour = kYellow;
constexpr i16 kPieceTextSize = 3;

// The board takes the screen in tenths: one cell of margin on every side, the
// 8 x 8 squares inside, square (x, y) from (x * CellWidth, y * CellHeight) to
// ((x + 1) * CellWidth, (y + 1) * CellHeight).
struct Geometry {
  i16 MaxX;
  i16 MaxY;
  i16 CellWidth;
  i16 CellHeight;
};

struct Point {
  i16 x;
  i16 y;
};

Geometry ScreenGeometry() {
  const i16 max_x = GetMaxX();
  const i16 max_y = GetMaxY();
  return {max_x, max_y, static_cast<i16>(max_x / 10), static_cast<i16>(max_y / 10)};
}

// Where a square's colour fill starts and where its piece is written.
Point AnchorPoint(const Geometry& g, Square s) {
  return {add16(mul16(s.x, g.CellWidth), static_cast<i16>(g.CellWidth / 2)),
          add16(mul16(s.y, g.CellHeight), static_cast<i16>(g.CellHeight / 2))};
}

// The grid in cyan with the labels 1 to 8 in the margins above the columns
// and left of the rows, then every square filled from its anchor point, black
// where x + y is even, so (1, 1) at the top left is black.
void DrawBoard() {
  const Geometry g = ScreenGeometry();
  SetColor(kLineColour);
  for (i16 k = 1; k <= 9; ++k) {
    const i16 x = mul16(k, g.CellWidth);
    Line(x, g.CellHeight, x, sub16(g.MaxY, g.CellHeight));
    if (k <= 8) {
      OutTextXY(add16(x, static_cast<i16>(g.CellWidth / 2)),
                sub16(g.CellHeight, static_cast<i16>(g.CellHeight / 2)), decimal_text(k));
    }
  }
  for (i16 k = 1; k <= 9; ++k) {
    const i16 y = mul16(k, g.CellHeight);
    Line(g.CellWidth, y, sub16(g.MaxX, g.CellWidth), y);
    if (k <= 8) {
      OutTextXY(sub16(g.CellWidth, static_cast<i16>(g.CellWidth / 2)),
                add16(y, static_cast<i16>(g.CellHeight / 2)), decimal_text(k));
    }
  }
  for (i16 x = 1; x <= kBoardSize; ++x) {
    for (i16 y = 1; y <= kBoardSize; ++y) {
      SetFillStyle(kSolidFill, (x + y) % 2 == 0 ? kBlack : kWhite);
      const Point anchor = AnchorPoint(g, {x, y});
      FloodFill(anchor.x, anchor.y, kLineColour);
    }
  }
}

// Each piece's text has its top left corner at the anchor point of its square.
void DrawPiece(const Geometry& g, Square s, std::string_view text) {
  const Point anchor = AnchorPoint(g, s);
  OutTextXY(anchor.x, anchor.y, text);
}

// The user's king as a brown "K"; the computer's king as a yellow "K" and its
// queen as a yellow "*".
void DrawPieces(const Position& position) {
  const Geometry g = ScreenGeometry();
  SetTextStyle(kDefaultFont, kHorizontal, kPieceTextSize);
  SetColor(kUserColour);
  DrawPiece(g, position.UserKing, "K");
  SetColor(kComputerColour);
  DrawPiece(g, position.ComputerKing, "K");
  DrawPiece(g, position.Queen, "*");
}

// Whatever is typed up to the line end is dropped. The console shows the
// screen (and takes a snapshot, when they are on) as the wait begins, also
// when the line was typed ahead or comes from redirected input.
void WaitForEnter(Io& io) { io.console.in().skip_line(); }

// Asks until a move is accepted, which then moves the user's king. When the
// input has ended, the question could never be answered: the run ends.
void AskUserMove(Io& io, Position& position) {
  TextInput& in = io.console.in();
  for (;;) {
    io.console.write_line();
    io.console.write(kPrompt);
    end_if_input_ended(io.console, kInputEnded, kExitInputEnded);
    const i16 x = in.read_int16();
    const i16 y = in.read_int16();
    in.skip_line();
    if (AcceptUserMove(position, {x, y})) return;
    io.console.write_line(kRefused);
  }
}

}  // namespace

int run(Io& io) {
  Position position = kOpeningPosition;
  Phase phase = Phase::Drive;
  bool OpeningPending = true;
  for (;;) {
    open_graphics_screen(io.console, std::string(kGraphicsError) + "\r\n", kExitGraphicsError);
    DrawBoard();
    DrawPieces(position);
    WaitForEnter(io);
    if (OpeningPending) {
      // The opening move is shown at once, on a fresh screen opened over the
      // one still open.
      OpeningMove(position);
      OpeningPending = false;
      continue;
    }
    CloseGraph();
    if (phase == Phase::MateGiven) return 0;
    AskUserMove(io, position);
    ComputerReply(position, phase);
  }
}

}  // namespace etudes::queenmate
