/*
 * Answers a lone --help, -h or --version and leaves other command lines to the program. The text
 * is put together in full and then written straight to descriptor 1, without the console's
 * buffering or translation.
 */
#include "common/command_line.h"

#include <unistd.h>

#include <cerrno>

#ifndef ETUDES_VERSION
#error "the build defines ETUDES_VERSION"
#endif

namespace etudes {

namespace {

constexpr std::string_view kRuntimeErrorExitCodes =
    "  2-207  the run-time error stop: \"Runtime error NNN at SSSS:OOOO.\" on\n"
    "         standard output, NNN the exit code (2 file not found, 5 access\n"
    "         denied, 100 read error, 101 write error, 106 invalid number, ...)\n";

constexpr std::string_view kClosing =
    "\n"
    "The text is shown in the terminal's character set (LC_ALL, LC_CTYPE, LANG;\n"
    "UTF-8 when none is set); a pipe or a file gets the code page 866 bytes.\n"
    "Arguments are ignored, except a lone --help, -h or --version.\n";

// Repeats because write may take only part of the text. A failure is returned rather than raised
// as the run-time error stop, so the caller can make it exit code 1.
bool write_all(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(1, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string_view suite_version() { return ETUDES_VERSION; }

std::string usage_text(const Usage& usage) {
  std::string text(usage.help);
  // The order matters: the codes continue the list that ends the help text, and kClosing opens
  // with the blank line that ends it.
  text.append(kRuntimeErrorExitCodes).append(usage.more).append(kClosing);
  text.append("See ").append(usage.name).append("(1) and etudes(7).\n");
  return text;
}

std::optional<int> answer_command_line(const Usage& usage, int argc, char** argv) {
  // The count includes the program name, so 2 means one argument.
  if (argc != 2) return std::nullopt;
  std::string_view arg = argv[1];
  std::string text;
  if (arg == "--help" || arg == "-h") {
    text = usage_text(usage);
  } else if (arg == "--version") {
    text.append(usage.name).append(" (etudes) ").append(suite_version()).append("\n");
  } else {
    return std::nullopt;
  }
  return write_all(text) ? 0 : 1;
}

}  // namespace etudes
