/*
 * Passes the program's run function, its description and the raw command line to the shared entry
 * point, whose result becomes the exit status.
 */
#include "cmdrun/cmdrun.h"

namespace {

// Has to end inside the exit status list and with a line end, because usage_text appends the
// run-time error codes directly after it.
constexpr std::string_view kHelp =
    "Usage: cmdrun\n"
    "Runs a one-line program of single-letter commands (+ - A F B I) on a machine\n"
    "with one digit register and writes how many A commands ran, or -1 when the\n"
    "program jumps out of its text or runs 3000 steps, to output.txt.\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  input.txt   read: the command program, one line\n"
    "  output.txt  created or emptied: the count, without a line end\n"
    "\n"
    "Exit status:\n"
    "  0      the count was written (\"See the OUTPUT.TXT\")\n"
    "  1      input.txt cannot be opened\n"
    "  2      output.txt cannot be created\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::cmdrun::run, {.name = "cmdrun", .help = kHelp, .reads_lines = true}, argc, argv);
}
