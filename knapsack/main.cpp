/*
 * Hands run, with the program name and the help text, to the shared entry point and returns its
 * result as the exit status.
 */
#include "knapsack/knapsack.h"

namespace {

// The limits and exit codes are spelled out here, so a change to kMinItems, kMaxItems or
// kExitBadCount must be repeated by hand.
constexpr std::string_view kHelp =
    "Usage: knapsack\n"
    "Finds the largest total value of a load of items lighter than 30 and writes\n"
    "it on standard output with two decimals in 8 characters (\"   58.50\").\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  rukzak.dat  read: N (2 to 100), then N weights, then N values (numbers\n"
    "              separated by blanks or line ends)\n"
    "\n"
    "Exit status:\n"
    "  0      the value was written\n"
    "  1      N is below 2 or above 100 (nothing is written)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::knapsack::run, {"knapsack", kHelp}, argc, argv);
}
