/*
 * Takes a snapshot of the environment as a TerminalEnv, which the predicates then judge without
 * touching the process again. stdout_takes_control_sequences takes a fresh snapshot itself and
 * adds a check of descriptor 1.
 */
#include "common/terminal_caps.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace etudes {

namespace {

// An unset variable becomes an empty string, because a std::string must not be built from null.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Set but empty still counts: TMUX= gives true.
bool is_set(const char* name) { return std::getenv(name) != nullptr; }

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

TerminalEnv TerminalEnv::from_process() {
  TerminalEnv env;
  env.term = variable("TERM");
  env.colorterm = variable("COLORTERM");
  env.term_program = variable("TERM_PROGRAM");
  env.tmux = is_set("TMUX");
  env.screen = is_set("STY");
  env.kitty_window = is_set("KITTY_WINDOW_ID");
  return env;
}

bool takes_control_sequences(const TerminalEnv& env) { return !env.term.empty() && env.term != "dumb"; }

ColourDepth colour_depth(const TerminalEnv& env) {
  // COLORTERM wins over TERM: truecolor with xterm-256color gives kTrue.
  if (env.colorterm == "truecolor" || env.colorterm == "24bit") return ColourDepth::kTrue;
  if (env.term.find("256color") != std::string::npos) return ColourDepth::k256;
  return ColourDepth::k16;
}

bool inside_multiplexer(const TerminalEnv& env) {
  return env.tmux || env.screen || starts_with(env.term, "screen") || starts_with(env.term, "tmux");
}

ImageHint image_hint(const TerminalEnv& env) {
  // Tested before the kitty signs, so kIterm wins when both match.
  if (env.term_program == "iTerm.app" || env.term_program == "WezTerm") return ImageHint::kIterm;
  if (env.kitty_window || env.term == "xterm-kitty" || env.term == "xterm-ghostty") return ImageHint::kKitty;
  return ImageHint::kNone;
}

bool stdout_takes_control_sequences() {
  // With output redirected, isatty fails first and the environment is not read.
  return ::isatty(1) != 0 && takes_control_sequences(TerminalEnv::from_process());
}

}  // namespace etudes
