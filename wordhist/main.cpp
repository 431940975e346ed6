/*
 * Hands the wordhist program, its name and its help text to the shared entry point, whose result
 * becomes the exit code.
 */
#include "wordhist/wordhist.h"

namespace {

// The help tests look for the usage line at the very start and for the exit status heading and its
// 0 entry, so edits must keep these.
constexpr std::string_view kHelp =
    "Usage: wordhist\n"
    "Counts the words of each length from 1 to 25 bytes in a text (words are\n"
    "separated by blanks, tabs, CR and LF) and writes their bar chart, one column\n"
    "per length, one line per count. Nothing is shown on the console.\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  data-10.txt  read: any text, up to its end or its first Ctrl-Z\n"
    "  res-10.txt   created or emptied: lines of 25 characters, a column of \"*\"\n"
    "               per length as tall as its count, byte 254 (a square) elsewhere\n"
    "\n"
    "Exit status:\n"
    "  0      the chart was written\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::wordhist::run, {"wordhist", kHelp}, argc, argv);
}
