// The process-wide graphics screen: the canvas, the screen that shows it (from
// the opener handed in by use_screens), and the input pump through which the
// console's waits reach the screen.
#include "gfx/graph.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "common/input_wait.h"
#include "common/stop.h"
#include "gfx/canvas.h"
#include "gfx/png_file.h"
#include "gfx/screen.h"

namespace etudes::gfx {

namespace {

using Clock = std::chrono::steady_clock;
// While drawing, the screen is shown at most this often.
constexpr auto kPresentInterval = std::chrono::milliseconds(16);

class OffScreen : public Screen {
 public:
  std::string_view kind() const override { return "offscreen"; }
  bool visible() const override { return false; }
  void present() override {}
  bool pump(std::string*) override { return true; }
};

// The setup handed in; kept apart from the screen, which is made (with its
// canvas) only when the program first opens it.
ScreenSetup& setup() {
  static ScreenSetup* handed_in = new ScreenSetup;  // lives to the end of the process
  return *handed_in;
}

class GraphicsScreen : public InputPump {
 public:
  Canvas canvas;
  std::unique_ptr<Screen> screen;
  i16 result = kGraphOk;

  bool open() const { return screen != nullptr; }

  // After every drawing operation: the picture changed; show it now and then.
  void drawn() {
    changed_since_snapshot_ = true;
    changed_since_present_ = true;
    if (!screen->visible()) return;
    Clock::time_point now = Clock::now();
    if (now - last_present_ < kPresentInterval) return;
    present(now);
    serve(&typed_);
  }

  void present(Clock::time_point now) {
    screen->present();
    last_present_ = now;
    changed_since_present_ = false;
  }

  void opened() {
    changed_since_snapshot_ = true;
    typed_.clear();
    present(Clock::now());
  }

  void wait_begins(WaitKind kind) override {
    if (!open()) return;
    if (kind == WaitKind::kLine || changed_since_snapshot_) take_snapshot();
    changed_since_snapshot_ = false;
    // A program that polls for a key over and over shows an unchanged
    // picture only once; its window keeps being served all the same.
    if (kind == WaitKind::kLine || changed_since_present_) present(Clock::now());
    serve(&typed_);
  }

  void pump(std::string* keys) override {
    if (!open()) return;
    keys->append(typed_);
    typed_.clear();
    serve(keys);
  }

 private:
  // The screen's events; a closed window ends the run as Ctrl-C does.
  void serve(std::string* keys) {
    if (!screen->pump(keys)) end_program(kWindowClosedExitCode);
  }

  // With a snapshot directory DIR: the picture as DIR/0001.png,
  // DIR/0002.png, ... A snapshot that cannot be written is reported once on
  // standard error; the program goes on. The directory is made when it is
  // missing.
  void take_snapshot() {
    const std::string& dir = setup().snapshot_dir;
    if (dir.empty()) return;
    if (snapshot_dir_ != dir) {  // a new directory is numbered from 1
      snapshot_dir_ = dir;
      snapshot_count_ = 0;
    }
    ::mkdir(dir.c_str(), 0777);  // when it fails, so does the write, which is reported
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.png", ++snapshot_count_);
    std::string path = dir + name;
    if (!write_png(path, canvas.pixels(), Canvas::kWidth, Canvas::kHeight) && !snapshot_failed_) {
      snapshot_failed_ = true;
      std::fprintf(stderr, "cannot write the snapshot %s\n", path.c_str());
    }
  }

  std::string typed_;  // keys typed into the window while drawing
  Clock::time_point last_present_{};
  bool changed_since_snapshot_ = false;
  bool changed_since_present_ = false;
  bool snapshot_failed_ = false;
  int snapshot_count_ = 0;
  std::string snapshot_dir_;
};

GraphicsScreen& g() {
  static GraphicsScreen* screen = new GraphicsScreen;  // lives to the end of the process
  return *screen;
}

// Runs a drawing operation when the screen is open, then lets it be shown.
template <typename Draw>
void draw(Draw&& op) {
  GraphicsScreen& gs = g();
  if (!gs.open()) return;
  op(gs.canvas);
  gs.drawn();
}

}  // namespace

std::unique_ptr<Screen> open_offscreen() { return std::make_unique<OffScreen>(); }

void use_screens(ScreenSetup handed_in) { setup() = std::move(handed_in); }

void InitGraph(i16& driver, i16& mode, std::string_view /*path*/) {
  GraphicsScreen& gs = g();
  if (driver != kDetect) {
    gs.result = kGraphBadDriver;
    return;
  }
  if (!gs.open()) {
    if (setup().open) gs.screen = setup().open(gs.canvas);
    if (!gs.open()) {
      gs.result = kGraphNoScreen;
      return;
    }
    set_input_pump(&gs);
  }
  gs.canvas.reset();
  gs.result = kGraphOk;
  driver = 1;
  mode = 0;
  gs.opened();
}

void open_graphics_screen(Console& console, std::string_view failure, int exit_code) {
  i16 driver = kDetect;
  i16 mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() == kGraphOk) return;
  console.write(failure);
  end_program(exit_code);
}

i16 GraphResult() { return g().result; }

void CloseGraph() {
  GraphicsScreen& gs = g();
  if (!gs.open()) return;
  set_input_pump(nullptr);
  gs.screen.reset();
  gs.canvas.reset();
}

i16 GetMaxX() { return Canvas::kWidth - 1; }
i16 GetMaxY() { return Canvas::kHeight - 1; }

void SetColor(i16 colour) { g().canvas.state().colour = colour & 15; }

void SetFillStyle(i16 pattern, i16 colour) {
  DrawState& s = g().canvas.state();
  s.fill_pattern = pattern;
  s.fill_colour = colour & 15;
}

void SetLineStyle(i16 style, i16 /*pattern*/, i16 thickness) {
  DrawState& s = g().canvas.state();
  s.dotted = style == kDottedLine;
  s.thick = thickness == kThickWidth;
}

void SetTextStyle(i16 /*font*/, i16 direction, i16 size) {
  DrawState& s = g().canvas.state();
  s.vertical_text = direction == kVertical;
  s.text_size = size < 1 ? 1 : size;
}

void MoveTo(i16 x, i16 y) {
  DrawState& s = g().canvas.state();
  s.x = x;
  s.y = y;
}

i16 GetX() { return g().canvas.state().x; }
i16 GetY() { return g().canvas.state().y; }

void LineRel(i16 dx, i16 dy) {
  draw([&](Canvas& c) {
    DrawState& s = c.state();
    i16 x = add16(s.x, dx);
    i16 y = add16(s.y, dy);
    c.line(s.x, s.y, x, y);
    s.x = x;
    s.y = y;
  });
}

void Line(i16 x1, i16 y1, i16 x2, i16 y2) {
  draw([&](Canvas& c) { c.line(x1, y1, x2, y2); });
}

void Rectangle(i16 x1, i16 y1, i16 x2, i16 y2) {
  draw([&](Canvas& c) { c.rectangle(x1, y1, x2, y2); });
}

void Bar(i16 x1, i16 y1, i16 x2, i16 y2) {
  draw([&](Canvas& c) { c.bar(x1, y1, x2, y2); });
}

void FloodFill(i16 x, i16 y, i16 border) {
  draw([&](Canvas& c) { c.flood_fill(x, y, border); });
}

void PutPixel(i16 x, i16 y, i16 colour) {
  draw([&](Canvas& c) { c.put_pixel(x, y, colour); });
}

void OutTextXY(i16 x, i16 y, std::string_view text) {
  draw([&](Canvas& c) { c.out_text(x, y, text); });
}

}  // namespace etudes::gfx
