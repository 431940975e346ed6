// Drawing speed of the graphics screen, offscreen: a flood fill of the whole
// screen, and a whole board of the queen endgame (grid lines, labels, 64
// flood-filled squares, the pieces) drawn on a fresh screen and presented as
// when the program waits for Enter. The goal: at least 500 boards a second.
// Also the window's shrink of the whole picture by area, to the sizes of a
// window made smaller than 640 x 480: it runs on every repaint of such a
// window, so it should take well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/input_wait.h"
#include "gfx/area_scale.h"
#include "gfx/canvas.h"
#include "gfx/graph.h"
#include "testkit/test_screen.h"

namespace {

using namespace etudes;
using namespace etudes::gfx;

testkit::TestScreens& screens() {
  static testkit::TestScreens test_screens;
  return test_screens;
}

void open_screen() {
  screens();
  i16 driver = kDetect, mode = 0;
  InitGraph(driver, mode, " ");
  if (GraphResult() != kGraphOk) std::abort();
}

void BM_WholeScreenFloodFill(benchmark::State& state) {
  open_screen();
  i16 colour = 1;
  for (auto _ : state) {
    SetFillStyle(kSolidFill, colour);
    FloodFill(320, 240, kWhite);
    colour = colour == 14 ? 1 : colour + 1;
  }
  benchmark::DoNotOptimize(screens().pixel(0, 0));
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Canvas::kWidth * Canvas::kHeight,
                                                  benchmark::Counter::kIsRate);
  CloseGraph();
}
BENCHMARK(BM_WholeScreenFloodFill);

void draw_board() {
  i16 driver = kDetect, mode = 0;
  InitGraph(driver, mode, " ");
  const i16 w = GetMaxX() / 10;
  const i16 h = GetMaxY() / 10;
  SetColor(kCyan);
  for (i16 k = 1; k <= 9; ++k) {
    Line(mul16(k, w), h, mul16(k, w), sub16(GetMaxY(), h));
    if (k <= 8) OutTextXY(add16(mul16(k, w), w / 2), sub16(h, h / 2), std::to_string(k));
  }
  for (i16 k = 1; k <= 9; ++k) {
    Line(w, mul16(k, h), sub16(GetMaxX(), w), mul16(k, h));
    if (k <= 8) OutTextXY(sub16(w, w / 2), add16(mul16(k, h), h / 2), std::to_string(k));
  }
  for (i16 x = 1; x <= 8; ++x) {
    for (i16 y = 1; y <= 8; ++y) {
      SetFillStyle(kSolidFill, (x + y) % 2 == 0 ? kBlack : kWhite);
      FloodFill(add16(mul16(x, w), w / 2), add16(mul16(y, h), h / 2), kCyan);
    }
  }
  SetTextStyle(kDefaultFont, kHorizontal, 3);
  SetColor(kBrown);
  OutTextXY(add16(mul16(3, w), w / 2), add16(mul16(3, h), h / 2), "K");
  SetColor(kYellow);
  OutTextXY(add16(mul16(7, w), w / 2), add16(mul16(7, h), h / 2), "K");
  OutTextXY(add16(w, w / 2), add16(mul16(8, h), h / 2), "*");
  notify_wait_begins(WaitKind::kLine);
}

void BM_QueenBoard(benchmark::State& state) {
  open_screen();
  for (auto _ : state) draw_board();
  benchmark::DoNotOptimize(screens().pixel(94, 70));
  state.counters["boards/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  CloseGraph();
}
BENCHMARK(BM_QueenBoard);

void BM_ShrinkByArea(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = w * 3 / 4;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
  std::vector<std::uint32_t> shrunk(static_cast<std::size_t>(w) * h);
  for (auto _ : state) {
    shrink_by_area(picture.data(), Canvas::kWidth, Canvas::kHeight, shrunk.data(), w, h);
    benchmark::DoNotOptimize(shrunk.data());
  }
}
BENCHMARK(BM_ShrinkByArea)->Arg(639)->Arg(500)->Arg(320)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
