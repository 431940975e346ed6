/*
 * Passes the plot dialogue to graphics_program_entry with its name, help text and the screen
 * console kind, and returns the exit status.
 */
#include "plotfx/plotfx.h"

#include "gfx/screen_choice.h"

namespace {

// Statuses 1 and 2 must match kExitGraphicsError and kExitInputEnded, which run uses.
constexpr std::string_view kHelp =
    "Usage: plotfx\n"
    "Plots f(x) = cos x + sin x on the 640 x 480 graphics screen, framed and\n"
    "labelled, between a left and a right bound of x that it asks for on the\n"
    "console (typed one per line, left less than right), and waits for a key.\n"
    "\n"
    "Exit status:\n"
    "  0      the plot was shown and a key pressed\n"
    "  1      the graphics screen cannot start\n"
    "  2      the typed input ended before two valid bounds were given\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::gfx::graphics_program_entry(etudes::plotfx::run, {"plotfx", kHelp}, argc, argv, etudes::ConsoleKind::kScreen);
}
