#include "longmul/longmul.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: longmul\n"
    "Multiplies two numbers typed on the console, one digit string a line, and\n"
    "writes their product. Together they may have at most 100 digits.\n"
    "\n"
    "Exit status:\n"
    "  0      the product was written\n"
    "  1      the numbers have more than 100 digits together\n"
    "  2      a line holds a character other than 0 to 9\n"
    "  2-207  the run-time error stop: \"Runtime error NNN at SSSS:OOOO.\" on\n"
    "         standard output, NNN the exit code (2 file not found, 5 access\n"
    "         denied, 100 read error, 101 write error, 106 invalid number, ...)\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::longmul::run, {"longmul", kHelp}, argc, argv);
}
