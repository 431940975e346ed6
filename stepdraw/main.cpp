#include "stepdraw/stepdraw.h"

#include "gfx/screen_choice.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: stepdraw\n"
    "Draws a fixed figure of 23 dotted strokes on the 640 x 480 graphics screen,\n"
    "one stroke each time Enter is pressed, then waits for Enter once more.\n"
    "\n"
    "Exit status:\n"
    "  0      the figure is complete\n"
    "  1      the graphics screen cannot start\n"
    "  2-207  the run-time error stop: \"Runtime error NNN at SSSS:OOOO.\" on\n"
    "         standard output, NNN the exit code (2 file not found, 5 access\n"
    "         denied, 100 read error, 101 write error, 106 invalid number, ...)\n"
    "  130    Ctrl-C, or the window closed\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::gfx::graphics_program_entry(etudes::stepdraw::run, {"stepdraw", kHelp}, argc, argv, etudes::ConsoleKind::kScreen);
}
