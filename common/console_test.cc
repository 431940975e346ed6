// The plain console as a user meets it at a terminal: code page 866 shown as
// UTF-8, typed UTF-8 read as code page 866, and Enter read as CR LF so that
// the rest of a line can be skipped.
#include "common/console.h"

#include <gtest/gtest.h>

#include "testkit/pty_session.h"

namespace etudes {
namespace {

TEST(PlainConsoleAtTheTerminal, TranslatesTextAndLineEnds) {
  PtySession session({.path = PLAIN_CONSOLE_PROBE, .env = {{"LC_ALL", "C.UTF-8"}}});
  ASSERT_TRUE(session.read_until("Число: ")) << session.output();
  session.type("42 Да\r");
  // The rest of the line holds the blank and the two letters as code page
  // 866 bytes, without the line end.
  ASSERT_TRUE(session.read_until("[42][ 20 84 a0 ]")) << session.output();
  session.type("next line\r");
  ASSERT_TRUE(session.read_until("[next line]")) << session.output();
  EXPECT_EQ(session.wait_exit(), 0);
}

TEST(PlainConsoleAtTheTerminal, BytesPassRawWithoutAUtf8Locale) {
  PtySession session({.path = PLAIN_CONSOLE_PROBE, .env = {{"LC_ALL", "C"}}});
  ASSERT_TRUE(session.read_until("\x97\xa8\xe1\xab\xae: ")) << session.output();
  session.type("7\r\r");
  ASSERT_TRUE(session.read_until("[7][ ]")) << session.output();
  ASSERT_TRUE(session.read_until("[]")) << session.output();
  EXPECT_EQ(session.wait_exit(), 0);
}

}  // namespace
}  // namespace etudes
