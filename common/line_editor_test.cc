/*
 * Feeds keys one at a time to a fresh LineEditor and compares both the finished line and the exact
 * echo. A table holds the editing keys; a second test covers the length limit.
 */
#include "common/line_editor.h"

#include <gtest/gtest.h>

namespace etudes {
namespace {

struct EditCase {
  const char* name;
  std::string previous;  // the line typed before ("" for none)
  std::string keys;      // the keys of this line, Enter excluded
  std::string line;      // the line Enter gives
  std::string echo;      // what the screen shows for this line, Enter included
};

TEST(LineEditor, EditingKeys) {
  // An erased character echoes as backspace, space, backspace. In "ctrl-f all" the typed "h"
  // stands for the first letter of "hello", so only "ello" is added.
  const EditCase cases[] = {
      {"plain", "", "12 ab", "12 ab", "12 ab\r\n"},
      {"backspace", "", "12\b3", "13", "12\b \b3\r\n"},
      {"delete key", "", "12\x7f", "1", "12\b \b\r\n"},
      {"ctrl-s", "", "ab\x13", "a", "ab\b \b\r\n"},
      {"backspace on empty", "", "\bx", "x", "x\r\n"},
      {"esc", "", "abc\x1bz", "z", "abc\b \b\b \b\b \bz\r\n"},
      {"ctrl-a", "", "ab\x01", "", "ab\b \b\b \b\r\n"},
      {"ctrl-d one", "hello", "\x04\x04", "he", "he\r\n"},
      {"ctrl-f all", "hello", "h\x06", "hello", "hello\r\n"},
      {"ctrl-d past end", "ab", "\x04\x04\x04", "ab", "ab\r\n"},
      {"other controls", "", "a\x1a\x02\tb", "ab", "ab\r\n"},
      {"cp866 letters", "", "\x84\xa0", "\x84\xa0", "\x84\xa0\r\n"},
  };
  for (const auto& c : cases) {
    LineEditor editor;
    std::string echo;
    // The earlier line is typed and ended first, so that Ctrl-D and Ctrl-F have something to bring
    // back; its echo is then discarded.
    if (!c.previous.empty()) {
      for (char k : c.previous) editor.feed(k, &echo);
      ASSERT_TRUE(editor.feed('\r', &echo));
      editor.take_line();
    }
    echo.clear();
    for (char k : c.keys) EXPECT_FALSE(editor.feed(k, &echo)) << c.name;
    EXPECT_TRUE(editor.feed('\r', &echo)) << c.name;
    EXPECT_EQ(editor.take_line(), c.line) << c.name;
    EXPECT_EQ(echo, c.echo) << c.name;
  }
}

TEST(LineEditor, HoldsAtMost126Characters) {
  LineEditor editor;
  std::string echo;
  for (int i = 0; i < 200; ++i) editor.feed('x', &echo);
  EXPECT_EQ(echo.size(), 126u);
  // Enter still works on a full line, because feed handles it before the length check.
  editor.feed('\r', &echo);
  EXPECT_EQ(editor.take_line(), std::string(126, 'x'));
}

}  // namespace
}  // namespace etudes
