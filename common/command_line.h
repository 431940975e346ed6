// The command line of a program. The programs take no arguments and ignore
// every argument, with three exceptions that a Linux user expects: a lone
// --help (or -h) prints the program's usage text, a lone --version prints
// "NAME (etudes) VERSION"; both write to standard output, touch no file and
// end with exit code 0 (1 when standard output does not take the text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace etudes {

// What a program says about itself: its name and its usage text (what it
// does, its files, its own exit codes under "Exit status:"). usage_text adds
// the exit codes of the run-time error stop, then `more`, then the shared
// closing lines (locale variables, ignored arguments, the manual pages).
struct Usage {
  std::string_view name;
  std::string_view help;
  // Text after the run-time error stop's exit codes: later exit codes and
  // the environment a group of programs shares.
  std::string_view more;
  // Whether the program reads its data file by lines, so that a file with
  // LF line ends is read wrongly (the hints tell the user).
  bool reads_lines = false;
};

// The suite's version, the one set in the build.
std::string_view suite_version();

// The full text --help prints.
std::string usage_text(const Usage& usage);

// Answers --help, -h and --version when that is the only argument: writes
// the text and returns the exit code. Returns nothing for any other command
// line, which the program then ignores.
std::optional<int> answer_command_line(const Usage& usage, int argc, char** argv);

}  // namespace etudes
