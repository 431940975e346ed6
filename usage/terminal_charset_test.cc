// The graphics screen's cell picture in a terminal whose locale is not
// UTF-8: its block characters come in the terminal's own character set.
#include <gtest/gtest.h>

#include "testkit/e2e.h"
#include "testkit/pty_session.h"

namespace etudes {
namespace {

TEST(CellPictureInAKoi8Terminal, UsesKoi8BlockCharacters) {
  std::string dir = test_locale_dir("KOI8-R");
  if (dir.empty()) GTEST_SKIP() << "localedef cannot make ru_RU.KOI8-R here";
  PtySession::Options o;
  o.path = testkit::program_path("gfx_screen_check");
  o.env = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"LOCPATH", dir},
           {"LC_ALL", "ru_RU.KOI8-R"}};
  o.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "ETUDES_SCREEN", "ETUDES_SNAPSHOTS", "TMUX",
                 "STY", "KITTY_WINDOW_ID", "TERM_PROGRAM", "LANG", "LC_CTYPE"};
  PtySession t(o);
  // No answer to the terminal's questions: the picture is the cell mosaic.
  ASSERT_TRUE(t.read_until("\x1b[c"));
  ASSERT_TRUE(t.read_until("\x1b[?1049h"));
  const std::size_t picture = t.output().size();
  // The upper and lower half blocks of KOI8-R.
  ASSERT_TRUE(t.read_until("m\x8b", picture) || t.read_until("m\x8c", picture)) << t.output();
  t.type("\r");
  ASSERT_TRUE(t.read_until("line []", picture));
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.output().find("\xe2\x96", picture), std::string::npos);  // no UTF-8 block
}

}  // namespace
}  // namespace etudes
