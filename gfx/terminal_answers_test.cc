// The terminal screen at a pseudo-terminal that answers like a sixel
// terminal, like kitty, or not at all; that claims to be huge; and that is
// dumb. The programs run as at a user's terminal.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "testkit/e2e.h"
#include "testkit/pty_session.h"

namespace etudes::gfx {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kQueriesEnd[] = "\x1b[c";
constexpr char kEnterAlternate[] = "\x1b[?1049h";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";

PtySession::Options check_program(int columns = 80, int rows = 25) {
  PtySession::Options o;
  o.path = testkit::program_path("gfx_screen_check");
  o.env = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"LC_ALL", "C.UTF-8"}};
  o.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "ETUDES_SCREEN", "ETUDES_SNAPSHOTS", "TMUX",
                 "STY", "KITTY_WINDOW_ID", "TERM_PROGRAM"};
  o.columns = columns;
  o.rows = rows;
  return o;
}

TEST(TerminalAnswers, TheModeFromTheAnswerTypedKeysKeptRepliesNeverRead) {
  struct Case {
    const char* name;
    std::string reply;
    std::string picture;  // what the picture begins with
  };
  const Case cases[] = {
      {"sixel", "\x1b[6;16;8t\x1b[?64;1;2;4;6;9;15;22c", "\x1bP0;1;0q"},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;c", "\x1b_Ga=T,f=32"},
      {"silent", "", "\xe2\x96"},  // a half block of the cell mosaic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession t(check_program());
    t.type("ab");  // typed before the program asks the terminal
    ASSERT_TRUE(t.read_until(kQueriesEnd));
    const std::size_t asked = t.output().size();
    const Clock::time_point start = Clock::now();
    t.type(c.reply);
    t.type("cd");  // typed after the answer
    ASSERT_TRUE(t.read_until(c.picture, asked));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // The queries were asked from within the alternate screen.
    EXPECT_LT(t.output().find(kEnterAlternate), t.output().find(kQueriesEnd));
    if (c.reply.empty()) {
      // The deadline of a silent terminal, with room for a loaded machine.
      EXPECT_GE(waited.count(), 50);
      EXPECT_LT(waited.count(), 1000);
    }
    t.type("\r");
    // The line holds what was typed before and after the answer, and
    // nothing of the answer.
    EXPECT_TRUE(t.read_until("screen terminal, line [abcd]", asked)) << t.output().substr(t.output().size() - std::min<std::size_t>(200, t.output().size()));
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_TRUE(same_mode(t.mode(), t.initial_mode()));
  }
}

// Standard input from a pipe: the terminal is still asked, through the
// controlling terminal, and its answer is not the program's input.
TEST(TerminalAnswers, WithStandardInputRedirectedTheTerminalIsStillAsked) {
  PtySession::Options o = check_program();
  o.env["CHECK"] = testkit::program_path("gfx_screen_check");
  o.path = "/bin/sh";
  o.args = {"-c", "{ sleep 2; printf 'piped\\r\\n'; } | \"$CHECK\""};
  PtySession t(o);
  ASSERT_TRUE(t.read_until(kQueriesEnd));
  t.type("\x1b[?62;4c");
  ASSERT_TRUE(t.read_until("\x1bP0;1;0q"));
  ASSERT_TRUE(t.read_until("screen terminal, line [piped]")) << t.output();
  EXPECT_EQ(t.wait_exit(), 0);
}

// 65535 x 65535 cells, and cells of 9999 x 9999 pixels in the answer: the
// picture is made no larger than 1x in cells and 4x as an image.
TEST(TerminalAnswers, AHugeTerminalGetsABoundedPicture) {
  struct Case {
    const char* name;
    const char* forced;
    std::string reply;
    std::string size;  // what shows the picture's size
  };
  const Case cases[] = {
      // 640 x 240 cells, centred: the last row's first cell.
      {"cells", "cells", "", "\x1b[32887;32448H"},
      {"sixel", "sixel", "\x1b[6;9999;9999t\x1b[?62;4c", "\"1;1;2560;1920"},  // 4x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession::Options o = check_program(65535, 65535);
    o.env["ETUDES_SCREEN"] = c.forced;
    PtySession t(o);
    if (!c.reply.empty()) {
      ASSERT_TRUE(t.read_until(kQueriesEnd));
      t.type(c.reply);
    }
    ASSERT_TRUE(t.read_until(kEnterAlternate, 0, 30));
    EXPECT_TRUE(t.read_until(c.size, 0, 30));
    t.type("x\r");
    ASSERT_TRUE(t.read_until("screen terminal, line [x]", 0, 60));
    EXPECT_EQ(t.wait_exit(30), 0);
    EXPECT_NE(t.output().find(kLeaveAlternate), std::string::npos);
    EXPECT_TRUE(same_mode(t.mode(), t.initial_mode()));
    // A 4x image of 2560 x 1920 as sixel, or 640 x 240 cells: some MB.
    EXPECT_LT(t.output().size(), 40u << 20);
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 400L << 10) << "kB at most";
  }
}

// No control sequence at all where TERM is dumb or unset: the graphics
// screen does not start in the terminal (it is kept in memory), and the
// screen console writes plain text.
TEST(TerminalAnswers, ADumbTerminalGetsNoEscape) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    PtySession::Options o = check_program();
    if (*term == '\0') {
      o.env.erase("TERM");
      o.unset_env.push_back("TERM");
    } else {
      o.env["TERM"] = term;
    }
    {
      PtySession t(o);
      t.type("x\r");
      ASSERT_TRUE(t.read_until("screen offscreen, line [x]"));
      EXPECT_EQ(t.wait_exit(), 0);
      EXPECT_EQ(t.output().find('\x1b'), std::string::npos) << t.output();
    }
    o.path = testkit::program_path("plotfx");
    PtySession plot(o);
    ASSERT_TRUE(plot.read_until("X="));
    plot.type("0\r");
    ASSERT_TRUE(plot.read_until("X=", plot.output().size()));
    plot.type("6.283185\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    plot.type(" ");
    EXPECT_EQ(plot.wait_exit(), 0) << plot.output();
    EXPECT_EQ(plot.output().find('\x1b'), std::string::npos) << plot.output();
  }
}

}  // namespace
}  // namespace etudes::gfx

namespace etudes::gfx {
namespace {

// The colours of the cells as the terminal takes them: 24-bit only where
// COLORTERM says so, 256 where TERM names them, else the 16 standard ones.
TEST(TerminalAnswers, CellColoursAsTheTerminalTakesThem) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* present;
    const char* absent;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", "\x1b[38;2;", "\x1b[38;5;"},
      {"xterm-256color", "", "\x1b[38;5;", "\x1b[38;2;"},
      {"vt100", "", "\x1b[9", "\x1b[38;"},  // bright colours as 90-97 and 100-107
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.colorterm);
    PtySession::Options o = check_program();
    o.env["TERM"] = c.term;
    o.env["COLORTERM"] = c.colorterm;
    o.env["ETUDES_SCREEN"] = "cells";
    PtySession t(o);
    ASSERT_TRUE(t.read_until(kEnterAlternate));
    ASSERT_TRUE(t.read_until(c.present));
    t.type("x\r");
    ASSERT_TRUE(t.read_until("line [x]"));
    EXPECT_EQ(t.output().find(c.absent), std::string::npos);
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

// A new kitty picture goes under the other id and the old one is deleted
// after it; an iTerm2 picture is an inline file.
TEST(TerminalAnswers, ForcedImagesReplaceTheLastOne) {
  PtySession::Options o = check_program();
  o.env["ETUDES_SCREEN"] = "kitty";
  PtySession t(o);
  ASSERT_TRUE(t.read_until(kQueriesEnd));
  t.type("\x1b[6;16;8t\x1b[?62c");
  // 80 x 25 cells of 8 x 16 less a row: shrunk to 512 x 384.
  ASSERT_TRUE(t.read_until("\x1b_Ga=T,f=32,s=512,v=384,c=64,r=24,i=6405,q=2,C=1,m=1"));
  ASSERT_TRUE(t.read_until("\x1b_Ga=d,d=I,i=6404,q=2\x1b\\"));
  const std::size_t first = t.output().size();
  t.resize(100, 40);
  // 100 x 40: 1x.
  ASSERT_TRUE(t.read_until("\x1b_Ga=T,f=32,s=640,v=480,c=80,r=30,i=6404,q=2,C=1,m=1", first));
  ASSERT_TRUE(t.read_until("\x1b_Ga=d,d=I,i=6405,q=2\x1b\\", first));
  t.type("x\r");
  ASSERT_TRUE(t.read_until("line [x]"));
  EXPECT_EQ(t.wait_exit(), 0);

  o.env["ETUDES_SCREEN"] = "iterm";
  PtySession iterm(o);
  ASSERT_TRUE(iterm.read_until(kQueriesEnd));
  iterm.type("\x1b[?62c");
  ASSERT_TRUE(iterm.read_until("\x1b]1337;File=inline=1;width=64;height=24;preserveAspectRatio=0:"));
  iterm.type("x\r");
  EXPECT_EQ(iterm.wait_exit(), 0);
}

}  // namespace
}  // namespace etudes::gfx
