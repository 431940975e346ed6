/*
 * Passes the multiplication dialogue to program_entry with its name and help text, and returns the
 * exit status.
 */
#include "longmul/longmul.h"

namespace {

// Statuses 1 and 2 must match kExitTooLong and kExitNotDigits.
constexpr std::string_view kHelp =
    "Usage: longmul\n"
    "Multiplies two numbers typed on the console, one digit string a line, and\n"
    "writes their product. Together they may have at most 100 digits.\n"
    "\n"
    "Exit status:\n"
    "  0      the product was written\n"
    "  1      the numbers have more than 100 digits together\n"
    "  2      a line holds a character other than 0 to 9\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::longmul::run, {"longmul", kHelp}, argc, argv);
}
