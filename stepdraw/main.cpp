/*
 * Hands the drawing routine, the program's name and its help text to the shared entry of the
 * graphics programs, whose result becomes the exit status.
 */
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
    "  1      the graphics screen cannot start\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::gfx::graphics_program_entry(etudes::stepdraw::run, {"stepdraw", kHelp}, argc, argv, etudes::ConsoleKind::kScreen);
}
