// The graphics screen of the three drawing programs: one process-wide 640 x 480
// screen of 16 colours, the drawing and text operations on it, and where it is
// shown (a window, the terminal, or memory only).
//
// Contract:
// - Coordinates are 16-bit pixels, (0, 0) top left, x to the right up to
//   GetMaxX(), y downward up to GetMaxY(); whatever falls outside is clipped.
// - InitGraph with driver 0 opens the screen (or, while it is open, gives a
//   fresh one): every pixel 0 and the defaults: colour 15, solid fill in 15,
//   solid normal lines, font 0 horizontal size 1, current point (0, 0).
//   GraphResult() is 0 after a successful InitGraph, negative after a failed
//   one; a failed InitGraph leaves the text screen as it was.
// - Where the screen is shown is decided when it opens, by the opener that
//   the program's start-up (or a test) handed in (screen.h, use_screens);
//   when that opener gives no screen, InitGraph fails. Opening and closing
//   write nothing to a standard output that is not a terminal.
// - While the screen is open it is shown whenever the program starts to wait
//   for input and, while drawing, at most about every 16 ms. Keys typed in the
//   window reach the console input. Closing the window ends the run with exit
//   code kWindowClosedExitCode.
// - With a snapshot directory DIR handed in, the screen is written as
//   DIR/0001.png, DIR/0002.png, ... each time a console line wait begins while the screen is
//   open, and on the first KeyPressed poll after any drawing.
// - Colour arguments keep their low 4 bits. Drawing while the screen is closed
//   does nothing.
#pragma once

#include <string_view>

#include "common/console.h"
#include "common/int16.h"

namespace etudes::gfx {

// The colours of the 16-colour mode.
constexpr i16 kBlack = 0;
constexpr i16 kBlue = 1;
constexpr i16 kGreen = 2;
constexpr i16 kCyan = 3;
constexpr i16 kRed = 4;
constexpr i16 kMagenta = 5;
constexpr i16 kBrown = 6;
constexpr i16 kLightGray = 7;
constexpr i16 kDarkGray = 8;
constexpr i16 kLightBlue = 9;
constexpr i16 kLightGreen = 10;
constexpr i16 kLightCyan = 11;
constexpr i16 kLightRed = 12;
constexpr i16 kLightMagenta = 13;
constexpr i16 kYellow = 14;
constexpr i16 kWhite = 15;

// InitGraph's driver that picks the screen itself (the only one there is).
constexpr i16 kDetect = 0;
// GraphResult values.
constexpr i16 kGraphOk = 0;
constexpr i16 kGraphNoScreen = -1;    // no way to show the screen could start
constexpr i16 kGraphBadDriver = -2;   // a driver other than kDetect was asked for

// Line styles and thicknesses (SetLineStyle), fill patterns (SetFillStyle),
// text directions (SetTextStyle).
constexpr i16 kSolidLine = 0;
constexpr i16 kDottedLine = 1;
constexpr i16 kNormalWidth = 1;
constexpr i16 kThickWidth = 3;
constexpr i16 kEmptyFill = 0;  // fills with the background colour 0
constexpr i16 kSolidFill = 1;
constexpr i16 kDefaultFont = 0;
constexpr i16 kHorizontal = 0;
constexpr i16 kVertical = 1;   // a quarter turn counter-clockwise, reads upward

// The exit code of a run ended by closing the window: 130, the code of a run
// broken off by Ctrl-C, since both are the user stopping the program.
constexpr int kWindowClosedExitCode = 130;

// Opens the graphics screen (driver kDetect); on success driver and mode are
// set to 1 and 0, on failure they are left alone. `path` is ignored ("" and
// " " are the forms the programs pass).
void InitGraph(i16& driver, i16& mode, std::string_view path);
// InitGraph with kDetect for a program; when it fails, `failure` is written
// on the console as it is and the run ends with `exit_code`.
void open_graphics_screen(Console& console, std::string_view failure, int exit_code);
// The result of the last InitGraph: kGraphOk or a negative failure code.
i16 GraphResult();
// Back to the text screen; the picture is gone. Nothing when not open.
void CloseGraph();

i16 GetMaxX();  // 639
i16 GetMaxY();  // 479

// Colour of all lines and text.
void SetColor(i16 colour);
// Pattern kSolidFill (and any other but kEmptyFill) fills solid in `colour`;
// kEmptyFill fills with colour 0. For Bar and FloodFill.
void SetFillStyle(i16 pattern, i16 colour);
// style kSolidLine or kDottedLine (any other is solid); thickness
// kThickWidth draws three pixels wide, any other one pixel. `pattern` is
// unused.
void SetLineStyle(i16 style, i16 pattern, i16 thickness);
// Font 0, the built-in 8 x 8 font (the only one); direction kHorizontal or
// kVertical; size 1 and up, a character being size x 8 pixels square (sizes
// below 1 count as 1).
void SetTextStyle(i16 font, i16 direction, i16 size);

// The current point.
void MoveTo(i16 x, i16 y);
i16 GetX();
i16 GetY();

// A line from the current point p to p + (dx, dy) (16-bit wrap-around), which
// becomes the current point.
void LineRel(i16 dx, i16 dy);
// A line in the colour and line style, both end points drawn. Does not move
// the current point.
void Line(i16 x1, i16 y1, i16 x2, i16 y2);
// The four edges as Lines: top, right, bottom, left.
void Rectangle(i16 x1, i16 y1, i16 x2, i16 y2);
// The rectangle between the two corners, corners included, in the fill
// colour, without outline (the corners may be given in either order).
void Bar(i16 x1, i16 y1, i16 x2, i16 y2);
// Fills, in the fill colour, the 4-connected area around (x, y) that pixels
// of colour `border` enclose (or the screen's edges), through pixels of any
// other colour. Nothing when (x, y) is outside or of colour `border`.
void FloodFill(i16 x, i16 y, i16 border);
void PutPixel(i16 x, i16 y, i16 colour);
// Text in the colour and text style; only the glyphs' set pixels are drawn.
// Horizontal text has its top left corner at (x, y). Vertical text reads
// upward and its box (size x 8 wide, length x size x 8 high) also has its top
// left corner at (x, y): the first character is at the bottom.
void OutTextXY(i16 x, i16 y, std::string_view text);

}  // namespace etudes::gfx
