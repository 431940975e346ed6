#include "plotfx/plotfx.h"

#include <cmath>
#include <limits>
#include <string>

#include "common/number_text.h"
#include "common/stop.h"
#include "gfx/graph.h"

namespace etudes::plotfx {

namespace {

using namespace etudes::gfx;

// The frame's inner area keeps 10 pixels free on every side; the span of the
// samples is the screen size less 19 pixels.
constexpr i16 kMargin = 10;
constexpr i16 kSpanMargin = 19;

// The next real token of the typed lines; the rest of its line is discarded.
Real read_bound(Console& console) {
  Real value = console.in().read_real();
  console.in().skip_line();
  return value;
}

// The label of a value: fixed-point, 3 decimals in 8 characters.
std::string label(Real value) { return fixed_text(value, 8, 3); }

// A pixel offset: v rounded to the nearest 32-bit integer (halves away from
// zero), of which the pixel coordinate keeps the low 16 bits.
i16 pixel_offset(Real v) { return wrap16(round_real(v)); }

// Polls until a key waits (or the input has ended); the key stays unread.
// A poll that finds nothing waits a little itself, so this does not spin.
void wait_for_key(Console& console) {
  while (!console.key_pressed()) {
  }
}

}  // namespace

Real f(Real x) {
  const Real c = std::cos(x);
  const Real s = std::sin(x);
  return c + s;
}

Real next_sample(Real x, Real h) {
  const Real next = x + h;
  if (next > x) return next;
  return std::nextafter(x, std::numeric_limits<Real>::infinity());
}

ValueRange scan_range(const Bounds& bounds, Real h) {
  ValueRange range{f(bounds.left), f(bounds.left)};
  for (Real x = bounds.left; x <= bounds.right; x = next_sample(x, h)) {
    const Real y = f(x);
    if (y > range.largest) {
      range.largest = y;
    } else if (y < range.smallest) {
      range.smallest = y;
    }
  }
  return range;
}

Bounds ask_bounds(Console& console) {
  for (;;) {
    console.write_line();
    console.write(kLeftPrompt);
    end_if_input_ended(console, kInputEndedMessage, kExitInputEnded);
    Bounds bounds;
    bounds.left = read_bound(console);
    console.write(kRightPrompt);
    bounds.right = read_bound(console);
    if (bounds.left < bounds.right) return bounds;
    console.write(kBoundsOrderMessage);
  }
}

void draw_plot(const Bounds& bounds) {
  const i16 max_x = GetMaxX();
  const i16 max_y = GetMaxY();
  const Real span_x = sub16(max_x, kSpanMargin);
  const Real span_y = sub16(max_y, kSpanMargin);
  const Real width = bounds.right - bounds.left;
  const Real h = width / span_x;

  const ValueRange range = scan_range(bounds, h);
  const Real kx = span_x / width;
  // All samples equal: every sample lies on the smallest value, at the
  // bottom of the frame, whatever the scale; 0 avoids the zero divisor.
  const Real ky = range.largest > range.smallest ? span_y / (range.largest - range.smallest) : 0;

  SetFillStyle(kSolidFill, kCyan);
  Bar(kMargin, kMargin, sub16(max_x, kMargin), sub16(max_y, kMargin));
  SetColor(kYellow);
  Rectangle(9, 9, sub16(max_x, 9), sub16(max_y, 9));
  OutTextXY(2, sub16(max_y, 8), label(bounds.left));
  OutTextXY(sub16(max_x, 66), sub16(max_y, 8), label(bounds.right));
  SetTextStyle(kDefaultFont, kVertical, 1);
  OutTextXY(9, 2, label(range.largest));
  OutTextXY(9, sub16(max_y, 66), label(range.smallest));
  SetColor(kWhite);

  const i16 bottom = sub16(max_y, kMargin);
  i16 previous_px = 0;
  i16 previous_py = 0;
  for (Real x = bounds.left; x <= bounds.right; x = next_sample(x, h)) {
    const Real y = f(x);
    const i16 px = add16(pixel_offset((x - bounds.left) * kx), kMargin);
    const i16 py = sub16(bottom, pixel_offset((y - range.smallest) * ky));
    PutPixel(px, py, kLightRed);
    if (x > bounds.left) Line(previous_px, previous_py, px, py);
    previous_px = px;
    previous_py = py;
  }
}

int run(Io& io) {
  const Bounds bounds = ask_bounds(io.console);
  // A difference beyond the Real range cannot be scaled; it stops the run
  // while the text screen still shows the message.
  checked_real(bounds.right - bounds.left);
  open_graphics_screen(io.console, "\r\n" + std::string(kGraphicsFailedMessage), kExitGraphicsError);
  draw_plot(bounds);
  wait_for_key(io.console);
  CloseGraph();
  return 0;
}

}  // namespace etudes::plotfx
