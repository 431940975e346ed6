/*
 * Starts gridsum from the command line: the shared entry function receives the run function
 * together with the program's name and help text, and what it returns becomes the exit code.
 */
#include "gridsum/gridsum.h"

namespace {

// The 1000 and status 3 in this text repeat kMaxPositions and kExitTooMany by hand, so a change to
// either must be made here too.
constexpr std::string_view kHelp =
    "Usage: gridsum\n"
    "Sums three cell counts over the rooms that lines divide a field into: the\n"
    "cells along each room's edge, the cells inside, and the cells on the lines.\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  input.txt   read: A B M N (the field's width and height, the number of\n"
    "              column and of row lines); M column positions; N row positions\n"
    "  output.txt  created or emptied: the three sums, without a line end\n"
    "\n"
    "Exit status:\n"
    "  0      the sums were written (\"See the OUTPUT.TXT\")\n"
    "  1      input.txt cannot be opened\n"
    "  2      output.txt cannot be created\n"
    "  3      a list holds more than 1000 positions (output.txt is not touched)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::gridsum::run, {.name = "gridsum", .help = kHelp, .reads_lines = true}, argc, argv);
}
