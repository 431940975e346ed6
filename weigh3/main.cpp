/*
 * Hands the weigh3 program, its name and its help text to the shared entry point, whose result
 * becomes the exit code.
 */
#include "weigh3/weigh3.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: weigh3\n"
    "Asks for a load in whole grams (3 or more) and tells which of the weights 1,\n"
    "3, 9, 27, ... grams go on which pan of a balance to weigh it, one line each.\n"
    "\n"
    "Exit status:\n"
    "  0      the weights were written\n"
    "  1      the load is below 3\n";

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(etudes::weigh3::run, {"weigh3", kHelp}, argc, argv);
}
