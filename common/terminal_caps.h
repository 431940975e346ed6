// What a terminal takes, as far as its environment tells: whether it takes
// control sequences at all, how many colours, whether it runs inside a
// terminal multiplexer, and which image protocol its name promises. The
// console and the graphics screen both ask here, so that a dumb terminal gets
// plain text from either.
//
// Contract:
// - TERM unset, empty or "dumb": no control sequences (no cursor moves, no
//   colours, no alternate screen).
// - 24-bit colour only where COLORTERM is "truecolor" or "24bit"; 256 colours
//   where TERM names them ("...256color..."); else the 16 standard colours.
// - A multiplexer: TMUX or STY set, or TERM "screen..." or "tmux...".
#pragma once

#include <string>

namespace etudes {

struct TerminalEnv {
  std::string term;          // TERM
  std::string colorterm;     // COLORTERM
  std::string term_program;  // TERM_PROGRAM
  bool tmux = false;         // TMUX set
  bool screen = false;       // STY set
  bool kitty_window = false; // KITTY_WINDOW_ID set

  // The variables of this process.
  static TerminalEnv from_process();
};

enum class ColourDepth { k16, k256, kTrue };

// An image protocol a terminal is known by its environment to show.
enum class ImageHint { kNone, kKitty, kIterm };

bool takes_control_sequences(const TerminalEnv& env);
ColourDepth colour_depth(const TerminalEnv& env);
bool inside_multiplexer(const TerminalEnv& env);
ImageHint image_hint(const TerminalEnv& env);

// Whether standard output is a terminal that takes control sequences.
bool stdout_takes_control_sequences();

}  // namespace etudes
