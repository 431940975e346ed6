/*
 * Passes the game loop, the program's name and its help text to the shared graphics entry point
 * and returns its result; statuses 1 and 2 in the help repeat constants from queenmate.h, so
 * change both together.
 */
#include "queenmate/queenmate.h"

#include "gfx/screen_choice.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: queenmate\n"
    "A king-and-queen endgame against your lone king. The board is drawn on the\n"
    "640 x 480 graphics screen until you press Enter; then your king's move is\n"
    "asked for on the console as column and row (\"5 4\"), and the computer replies,\n"
    "until it mates.\n"
    "\n"
    "Exit status:\n"
    "  0      the game is over\n"
    "  1      the graphics screen cannot start\n"
    "  2      the typed input ended before the game was over\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::gfx::graphics_program_entry(etudes::queenmate::run, {"queenmate", kHelp}, argc, argv);
}
