/*
 * Pins down how the fields of a TerminalEnv decide whether control sequences are used, which
 * colour depth applies, whether a multiplexer is present and which image protocol is hinted. The
 * cases build the environment by hand through with_term, setting further fields where the term
 * name is not the point.
 */
#include "common/terminal_caps.h"

#include <gtest/gtest.h>

namespace etudes {
namespace {

TerminalEnv with_term(std::string term, std::string colorterm = "") {
  TerminalEnv env;
  env.term = std::move(term);
  env.colorterm = std::move(colorterm);
  return env;
}

TEST(TerminalCaps, DumbOrUnsetTerminalsTakeNoControlSequences) {
  EXPECT_FALSE(takes_control_sequences(with_term("")));
  EXPECT_FALSE(takes_control_sequences(with_term("dumb")));
  EXPECT_TRUE(takes_control_sequences(with_term("vt100")));
  EXPECT_TRUE(takes_control_sequences(with_term("xterm-256color")));
}

TEST(TerminalCaps, ColourDepthFromColortermThenTerm) {
  struct Case {
    const char* term;
    const char* colorterm;
    ColourDepth depth;
  };
  // In the first two rows colorterm outranks term: vt100 with 24bit still gives kTrue. The values
  // "yes" and "1" name no depth, so term decides there, giving k256 for a 256color name and k16
  // otherwise.
  const Case cases[] = {
      {"xterm", "truecolor", ColourDepth::kTrue},
      {"vt100", "24bit", ColourDepth::kTrue},
      {"xterm-256color", "", ColourDepth::k256},
      {"screen-256color", "yes", ColourDepth::k256},
      {"xterm", "", ColourDepth::k16},
      {"vt100", "", ColourDepth::k16},
      {"linux", "1", ColourDepth::k16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " / " + c.colorterm);
    EXPECT_EQ(colour_depth(with_term(c.term, c.colorterm)), c.depth);
  }
}

TEST(TerminalCaps, MultiplexersByVariableOrName) {
  EXPECT_TRUE(inside_multiplexer(with_term("screen.xterm-256color")));
  EXPECT_TRUE(inside_multiplexer(with_term("tmux-256color")));
  // The name is plain xterm, so only the flag can make the answer true.
  TerminalEnv tmux = with_term("xterm");
  tmux.tmux = true;
  EXPECT_TRUE(inside_multiplexer(tmux));
  TerminalEnv screen = with_term("xterm");
  screen.screen = true;
  EXPECT_TRUE(inside_multiplexer(screen));
  EXPECT_FALSE(inside_multiplexer(with_term("xterm-256color")));
}

TEST(TerminalCaps, ImageProtocolsKnownByName) {
  // The term stays xterm-256color for iterm, wezterm and kitty, so the other field alone must
  // decide.
  TerminalEnv iterm = with_term("xterm-256color");
  iterm.term_program = "iTerm.app";
  EXPECT_EQ(image_hint(iterm), ImageHint::kIterm);
  TerminalEnv wezterm = with_term("xterm-256color");
  wezterm.term_program = "WezTerm";
  EXPECT_EQ(image_hint(wezterm), ImageHint::kIterm);
  TerminalEnv kitty = with_term("xterm-256color");
  kitty.kitty_window = true;
  EXPECT_EQ(image_hint(kitty), ImageHint::kKitty);
  EXPECT_EQ(image_hint(with_term("xterm-kitty")), ImageHint::kKitty);
  EXPECT_EQ(image_hint(with_term("xterm")), ImageHint::kNone);
}

}  // namespace
}  // namespace etudes
