// gfx_screen_check: a small graphics program for the tests of the window and
// terminal screens. It draws a test picture, waits for a console line while
// the picture is shown, closes the screen and reports what it read:
// "screen KIND, line [TEXT]". Without a screen: "Graphics error!", exit 1.
#include <string>

#include "common/input_wait.h"
#include "common/program.h"
#include "gfx/graph.h"
#include "gfx/screen_choice.h"

namespace {

using namespace etudes;
using namespace etudes::gfx;

// The kind of the screen last opened ("window", "terminal", ...).
std::string g_kind;

void draw_test_picture() {
  SetFillStyle(kSolidFill, kBlue);
  Bar(20, 20, 619, 459);
  SetColor(kYellow);
  Rectangle(19, 19, 620, 460);
  SetColor(kCyan);
  Rectangle(50, 60, 450, 400);
  for (i16 k = 2; k <= 8; ++k) Line(mul16(k, 50), 60, mul16(k, 50), 400);
  SetFillStyle(kSolidFill, kLightRed);
  FloodFill(75, 100, kCyan);
  SetColor(kWhite);
  SetTextStyle(kDefaultFont, kHorizontal, 3);
  OutTextXY(60, 420, "Screen check 123");
  SetTextStyle(kDefaultFont, kVertical, 1);
  OutTextXY(600, 40, "upward");
  SetLineStyle(kDottedLine, 0, kThickWidth);
  MoveTo(30, 30);
  LineRel(500, 0);
  LineRel(0, 20);
  for (i16 x = 0; x < 16; ++x) PutPixel(add16(500, x), 200, x);
}

int run(Io& io) {
  i16 driver = kDetect;
  i16 mode = 0;
  InitGraph(driver, mode, " ");
  if (GraphResult() != kGraphOk) {
    io.console.write_line("Graphics error!");
    return 1;
  }
  draw_test_picture();
  std::string kind = g_kind;
  // The line wait begins: the picture is shown and its snapshot taken (the
  // tests wait for it), whether or not the console says so itself.
  notify_wait_begins(WaitKind::kLine);
  std::string line = io.console.in().read_whole_line(126);
  CloseGraph();
  io.console.write_line("screen " + kind + ", line [" + line + "]");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The screen as the environment chooses it, as for the programs; its kind
  // noted as it opens.
  ScreenSetup setup = screen_setup_from_environment();
  setup.open = [choose = std::move(setup.open)](const Canvas& canvas) {
    std::unique_ptr<Screen> screen = choose(canvas);
    if (screen) g_kind = screen->kind();
    return screen;
  };
  use_screens(std::move(setup));
  return program_entry(run, {"screen_check", "Usage: screen_check\n"}, argc, argv);
}
