// The picture in a terminal: encoding one whole picture as sixel and as a
// kitty image at 1x, and the character mosaic with its texts at 80 x 24 and
// 240 x 80 (goal: each well under 20 ms, elapsed: the times are wall-clock
// time, since libchafa works on threads of its own). Beside them two measures: how
// close each mosaic's symbols come to the picture (half blocks against all
// block elements), and the bytes stepdraw sends a terminal of cells per
// stroke, next to the whole first picture.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "gfx/picture_encoder.h"
#include "gfx/picture_fit.h"
#include "gfx/screen.h"
#include "gfx/text_cells.h"
#include "stepdraw/stepdraw.h"
#include "testkit/memory_io.h"
#include "testkit/png_read.h"

namespace {

using namespace etudes;
using namespace etudes::gfx;

// The three programs' pictures, from the snapshots in docs/.
std::vector<std::uint8_t> snapshot(const std::string& name) {
  testkit::RgbImage image;
  if (!testkit::read_png(std::string(ETUDES_SOURCE_DIR) + "/docs/" + name + ".png", &image)) std::abort();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  for (int i = 0; i < image.width * image.height; ++i) {
    std::uint32_t c = image.at(i % image.width, i / image.width);
    for (std::size_t k = 0; k < 16; ++k) {
      if (kPalette[k] == c) pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k);
    }
  }
  return pixels;
}

const std::vector<std::uint8_t>& plot() {
  static const std::vector<std::uint8_t> pixels = snapshot("plotfx");
  return pixels;
}

void BM_EncodeImage(benchmark::State& state) {
  const PictureMode mode = static_cast<PictureMode>(state.range(0));
  const Placement p = fit_picture(mode, {100, 40, 8, 16});  // 1x
  std::size_t bytes = 0;
  for (auto _ : state) {
    RgbaImage image = picture_rgba(plot().data(), p, mode);
    bytes = encode_image(mode, image, p.columns, p.rows, 1).size();
  }
  state.counters["scale"] = p.scale;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeImage)->Arg(static_cast<int>(PictureMode::kSixel))->Arg(static_cast<int>(PictureMode::kKitty))
    ->UseRealTime()->Unit(benchmark::kMillisecond);

// A plotfx picture with its labels, as the cell frame makes it.
void BM_CellMosaic(benchmark::State& state) {
  Canvas canvas;
  std::copy(plot().begin(), plot().end(), const_cast<std::uint8_t*>(canvas.pixels()));
  canvas.state().colour = 14;
  canvas.out_text(2, 471, "   0.000");
  canvas.out_text(573, 471, "   6.283");
  const SymbolSet symbols = static_cast<SymbolSet>(state.range(0));
  const Placement p = fit_picture(PictureMode::kCells, {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))});
  Mosaic mosaic(symbols, ColourDepth::kTrue);
  for (auto _ : state) {
    std::vector<Cell> cells = mosaic.cells(canvas.pixels(), p.columns, p.rows);
    std::vector<CellChar> chars = place_text(canvas.shown_text(), canvas.pixels(), p);
    benchmark::DoNotOptimize(cells.data());
    benchmark::DoNotOptimize(chars.data());
  }
}
BENCHMARK(BM_CellMosaic)
    ->Args({static_cast<int>(SymbolSet::kBlocks), 80, 24})
    ->Args({static_cast<int>(SymbolSet::kBlocks), 240, 80})
    ->Args({static_cast<int>(SymbolSet::kHalfBlocks), 80, 24})
    ->Args({static_cast<int>(SymbolSet::kHalfBlocks), 240, 80})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Which of the 8 x 8 dots of a cell a block element covers.
std::array<bool, 64> coverage(char32_t c) {
  std::array<bool, 64> on{};
  auto fill = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) on[static_cast<std::size_t>(y * 8 + x)] = true;
    }
  };
  const bool ul = c == 0x2598 || c == 0x2599 || c == 0x259A || c == 0x259B || c == 0x259C;
  const bool ur = c == 0x259D || c == 0x259B || c == 0x259C || c == 0x259E || c == 0x259F;
  const bool ll = c == 0x2596 || c == 0x2599 || c == 0x259B || c == 0x259E || c == 0x259F;
  const bool lr = c == 0x2597 || c == 0x2599 || c == 0x259A || c == 0x259C || c == 0x259F;
  if (ul) fill(0, 0, 4, 4);
  if (ur) fill(4, 0, 8, 4);
  if (ll) fill(0, 4, 4, 8);
  if (lr) fill(4, 4, 8, 8);
  if (c == 0x2580) fill(0, 0, 8, 4);
  if (c >= 0x2581 && c <= 0x2588) fill(0, 8 - static_cast<int>(c - 0x2580), 8, 8);
  if (c >= 0x2589 && c <= 0x258F) fill(0, 0, 8 - static_cast<int>(c - 0x2588), 8);
  if (c == 0x2590) fill(4, 0, 8, 8);
  if (c == 0x2594) fill(0, 0, 8, 1);
  if (c == 0x2595) fill(7, 0, 8, 8);
  return on;
}

// The mean squared difference per colour channel between the picture
// (averaged to 8 x 8 dots a cell) and the mosaic drawn back with its symbols'
// shapes: lower is closer.
double mosaic_error(const std::vector<std::uint8_t>& pixels, SymbolSet symbols, int columns, int rows) {
  const Placement p = fit_picture(PictureMode::kCells, {columns, rows});
  Mosaic mosaic(symbols, ColourDepth::kTrue);
  std::vector<Cell> cells = mosaic.cells(pixels.data(), p.columns, p.rows);
  Placement dots = p;
  dots.scale = 0;
  dots.width = p.columns * 8;
  dots.height = p.rows * 8;
  dots.cell_width = dots.cell_height = 8;
  RgbaImage target = picture_rgba(pixels.data(), dots, PictureMode::kKitty);
  double sum = 0;
  for (int row = 0; row < p.rows; ++row) {
    for (int column = 0; column < p.columns; ++column) {
      const Cell& cell = cells[static_cast<std::size_t>(row) * p.columns + column];
      std::array<bool, 64> on = coverage(cell.symbol);
      for (int i = 0; i < 64; ++i) {
        std::uint32_t c = on[static_cast<std::size_t>(i)] ? cell.fg : cell.bg;
        const std::uint8_t* t = &target.bytes[(static_cast<std::size_t>(row * 8 + i / 8) * target.width + column * 8 + i % 8) * 4];
        for (int k = 0; k < 3; ++k) {
          double d = static_cast<double>((c >> (16 - 8 * k)) & 255) - t[k];
          sum += d * d;
        }
      }
    }
  }
  return sum / (3.0 * p.columns * p.rows * 64);
}

void BM_MosaicCloseness(benchmark::State& state) {
  const SymbolSet symbols = static_cast<SymbolSet>(state.range(0));
  const int columns = static_cast<int>(state.range(1)), rows = static_cast<int>(state.range(2));
  double error = 0;
  for (auto _ : state) {
    error = 0;
    for (const char* name : {"plotfx", "queenmate", "stepdraw"}) error += mosaic_error(snapshot(name), symbols, columns, rows) / 3;
  }
  state.counters["squared_error"] = error;
}
BENCHMARK(BM_MosaicCloseness)
    ->Args({static_cast<int>(SymbolSet::kHalfBlocks), 80, 24})
    ->Args({static_cast<int>(SymbolSet::kBlocks), 80, 24})
    ->Args({static_cast<int>(SymbolSet::kHalfBlocks), 240, 80})
    ->Args({static_cast<int>(SymbolSet::kBlocks), 240, 80})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Enter, pressed every 30 ms: as a user would, slower than the frames.
class SlowEnters : public ByteSource {
 public:
  std::size_t read(char* buf, std::size_t n) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (n < 2) return 0;
    buf[0] = '\r';
    buf[1] = '\n';
    return 2;
  }
};

// stepdraw's whole run in a pseudo-terminal of 80 x 24 cells: the bytes of
// the first picture, and of the 23 strokes and the last message after it.
void BM_StepdrawCellBytes(benchmark::State& state) {
  for (auto _ : state) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::abort();
    std::atomic<bool> done{false};
    std::string seen;
    std::thread reader([&] {
      char buf[65536];
      for (;;) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<std::size_t>(n));
      }
    });
    const int saved = ::dup(1);
    ::dup2(slave, 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("COLORTERM", "truecolor", 1);
    use_screens({[](const Canvas& canvas) { return open_terminal_screen(canvas, TerminalChoice::kCells); }, ""});
    std::string shown;
    Console console(std::make_unique<SlowEnters>(), std::make_unique<StringSink>(&shown));
    MemoryFiles files;
    Io io{console, files};
    stepdraw::run(io);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(slave);
    reader.join();
    ::close(master);
    // Entering the screen and clearing it each end with "ESC [ 2 J"; every
    // frame ends with the attributes reset; leaving begins with the same.
    std::vector<std::size_t> ends;
    for (std::size_t at = seen.find("\x1b[2J", seen.find("\x1b[2J") + 1); at != std::string::npos; at = seen.find("\x1b[0m", at + 1)) ends.push_back(at);
    const std::size_t leave = seen.find("\x1b[0m\x1b[?7h");
    state.counters["first_picture_bytes"] = static_cast<double>(ends.at(1) - ends.at(0));
    state.counters["later_frames"] = static_cast<double>(ends.size() - 3);
    state.counters["bytes_per_later_frame"] = static_cast<double>(leave - ends.at(1)) / static_cast<double>(ends.size() - 3);
  }
}
BENCHMARK(BM_StepdrawCellBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
