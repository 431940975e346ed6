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
    "  1      N is not from 2 to 1000\n"
    "  2-207  the run-time error stop: \"Runtime error NNN at SSSS:OOOO.\" on\n"
    "         standard output, NNN the exit code (2 file not found, 5 access\n"
    "         denied, 100 read error, 101 write error, 106 invalid number, ...)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::cubefree::run, {"cubefree", kHelp}, argc, argv);
}
