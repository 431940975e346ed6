/*
 * Hands the run function, with its name and help text, to the shared program entry and returns the
 * result as the exit status.
 */
#include "powlen/powlen.h"

namespace {

// The range 0 to 99 and status 3 repeat kMaxBase and kExitBadBase as plain text, so they must be
// changed together.
constexpr std::string_view kHelp =
    "Usage: powlen\n"
    "Computes N to the P exactly, showing the exponent reached as it goes, and\n"
    "writes the number of decimal digits of the power to output.txt.\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  input.txt   read: N (0 to 99) and P\n"
    "  output.txt  created or emptied: the digit count, without a line end\n"
    "\n"
    "Exit status:\n"
    "  0      the count was written (\"See the OUTPUT.TXT\")\n"
    "  1      input.txt cannot be opened\n"
    "  2      output.txt cannot be created\n"
    "  3      N is not from 0 to 99 (output.txt is not touched)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::powlen::run, {"powlen", kHelp}, argc, argv, etudes::ConsoleKind::kScreen);
}
