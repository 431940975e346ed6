/*
 * Starts the link scan as a console program: main hands run, the help text and the program's name
 * to program_entry and returns its result as the exit status.
 */
#include "linkscan/linkscan.h"

namespace {

// The statuses and the limit of 100 pages are typed out here, not taken from the constants in
// linkscan.h, so a change there has to be repeated in this text.
constexpr std::string_view kHelp =
    "Usage: linkscan\n"
    "Reads N named pages, counts the links (the first HREF=\"...\" of a line) that\n"
    "name no page and the pages 2 to N that no page links to, and writes both\n"
    "counts to output.txt. Names and links match regardless of case.\n"
    "\n"
    "Files, in the current directory (code page 866 text, lines ending in CR LF):\n"
    "  input.txt   read: N (1 to 100); then per page a name line and page lines\n"
    "              up to one containing <END>\n"
    "  input.$$$   a scratch copy of the pages, deleted before the run ends\n"
    "  output.txt  created or emptied: the two counts, without a line end\n"
    "\n"
    "Exit status:\n"
    "  0      the counts were written (\"See the OUTPUT.TXT\")\n"
    "  1      input.txt cannot be opened\n"
    "  2      input.$$$ cannot be created\n"
    "  3      output.txt cannot be created\n"
    "  4      N is not 1 to 100, or the input ends before every page has its <END>\n"
    "  5      input.txt and input.$$$ are one file (a link of one to the other)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::linkscan::run, {.name = "linkscan", .help = kHelp, .reads_lines = true}, argc, argv);
}
