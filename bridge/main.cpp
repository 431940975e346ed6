/*
 * Hands the bridge program, its name and its help text to the shared entry point, whose result
 * becomes the exit status.
 */
#include "bridge/bridge.h"

namespace {

// The range of N and status 3 repeat kMaxPeople and kExitBadCount in words, so change them
// together.
constexpr std::string_view kHelp =
    "Usage: bridge\n"
    "Adds up the time of a bridge crossing in which the first person escorts\n"
    "each of the others, and tells whether it keeps within the time limit.\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  input.txt   read: N (1 to 10), the limit T, then the N crossing times\n"
    "  output.txt  created or emptied: Yes or No, a line end, the total time\n"
    "\n"
    "Exit status:\n"
    "  0      the answer was written (\"See the OUTPUT.TXT\")\n"
    "  1      input.txt cannot be opened\n"
    "  2      output.txt cannot be created\n"
    "  3      N is not 1 to 10 (output.txt is not touched)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::bridge::run, {"bridge", kHelp}, argc, argv);
}
