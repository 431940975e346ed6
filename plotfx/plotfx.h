// plotfx: asks for the left and the right bound of x, then plots
// f(x) = cos x + sin x over that interval on the graphics screen, scaled to
// fill a framed area, with the two bounds and the largest and the smallest
// sampled value as labels, and waits for a key.
//
// The samples run from the left bound by repeated addition of the step
// h = (right - left) / (max x - 19) while x <= right; the range scan and the
// plot walk the same sequence. Three intervals that plain sampling cannot
// handle have a defined outcome:
// - a step too small to move x: from such an x the next sample is the next
//   representable number above it, so the sampling always ends;
// - all sampled values equal: the curve is a flat line along the bottom of
//   the frame (no vertical scale is needed);
// - bounds whose difference lies beyond the Real range: the run-time error
//   stop 205, on the text screen before the graphics start.
//
// Exit codes: 0 after the plot and a key; 1 when the graphics screen cannot
// start; 2 when the typed input ends before the bounds are accepted (the
// question could never be answered); 106 and 205 as run-time error stops.
#pragma once

#include <string_view>

#include "common/int16.h"
#include "common/program.h"
#include "common/real.h"

namespace etudes::plotfx {

// The prompts and the messages, in code page 866.
constexpr std::string_view kLeftPrompt =
    "\x8b\xa5\xa2\xa0\xef  \xa3\xe0\xa0\xad\xa8\xe6\xa0 \xaf\xae X=";  // "Левая  граница по X="
constexpr std::string_view kRightPrompt =
    "\x8f\xe0\xa0\xa2\xa0\xef \xa3\xe0\xa0\xad\xa8\xe6\xa0 \xaf\xae X=";  // "Правая граница по X="
constexpr std::string_view kBoundsOrderMessage =
    "\x8e\xe8\xa8\xa1\xaa\xa0! \x8b\xa5\xa2\xa0\xef \xa3\xe0\xa0\xad\xa8\xe6\xa0 "
    "\xa4\xae\xab\xa6\xad\xa0 \xa1\xeb\xe2\xec \xac\xa5\xad\xec\xe8\xa5 "
    "\xaf\xe0\xa0\xa2\xae\xa9";  // "Ошибка! Левая граница должна быть меньше правой"
constexpr std::string_view kGraphicsFailedMessage =
    "\x8d\xa5 \xac\xae\xa3\xe3 \xa8\xad\xa8\xe6\xa8\xa0\xab\xa8\xa7\xa8\xe0\xae\xa2\xa0\xe2\xec "
    "\xa3\xe0\xa0\xe4\xa8\xaa\xe3!";  // "Не могу инициализировать графику!"
// "Ввод данных закончился": the typed input ended before the bounds were
// accepted, so the question could never be answered.
constexpr std::string_view kInputEndedMessage =
    "\x82\xa2\xae\xa4 \xa4\xa0\xad\xad\xeb\xe5 \xa7\xa0\xaa\xae\xad\xe7\xa8\xab\xe1\xef";

constexpr int kExitGraphicsError = 1;
constexpr int kExitInputEnded = 2;

struct Bounds {
  Real left = 0;
  Real right = 0;
};

// The plotted function: cos x, then sin x, then their sum.
Real f(Real x);

// The sample after x: x + h, or the next representable number above x when
// adding h does not move it.
Real next_sample(Real x, Real h);

struct ValueRange {
  Real largest = 0;
  Real smallest = 0;
};

// The largest and the smallest value of f over the samples of [left, right].
ValueRange scan_range(const Bounds& bounds, Real h);

// Asks for the bounds until the left one is less than the right one. Each
// number is the next real token of the typed lines (empty lines are waited
// through); the rest of its line is discarded. A token that is no number is
// the run-time error stop 106; input that has ended at a new round of the
// question ends the run with exit code 2.
Bounds ask_bounds(Console& console);

// Draws the frame, the labels and the curve on the open graphics screen.
void draw_plot(const Bounds& bounds);

// The program: the dialogue, the plot, the wait for a key.
int run(Io& io);

}  // namespace etudes::plotfx
