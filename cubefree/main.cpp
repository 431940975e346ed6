/*
 * Hands the cubefree run function to program_entry with the program's name, help text and command
 * line, and returns its result as the exit status.
 */
#include "cubefree/cubefree.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: cubefree\n"
    "Asks for a length N (2 to 1000) and writes the first sequence of N digits 0\n"
    "and 1 in which no block of digits occurs three times in a row (\"Yes\" and the\n"
    "digits), or \"No\".\n"
    "\n"
    "Exit status:\n"
    "  0      the answer was written\n"
    "  1      N is not from 2 to 1000\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::cubefree::run, {"cubefree", kHelp}, argc, argv);
}
