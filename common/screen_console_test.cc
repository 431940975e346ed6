// The screen console as a user meets it: typing at a terminal (a
// pseudo-terminal running a small program that reads lines through it), and
// with redirected input.
#include "common/screen_console.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "testkit/e2e.h"
#include "testkit/pty_session.h"

namespace etudes {
namespace {

constexpr char kProbe[] = SCREEN_CONSOLE_PROBE;
constexpr char kGreeting[] = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82";  // "Привет" in UTF-8
constexpr char kErase3[] = "\b \b\b \b\b \b";

class AtTheTerminal : public ::testing::Test {
 protected:
  AtTheTerminal() : session_({.path = kProbe, .env = {{"LC_ALL", "C.UTF-8"}}}) {}

  // Waits for the prompt, types `keys` and returns what the screen showed
  // from the prompt up to the program's report of the line (excluded), and
  // the report.
  std::pair<std::string, std::string> enter(const std::string& keys) {
    EXPECT_TRUE(session_.read_until("> ", mark_)) << session_.output();
    std::size_t prompt = session_.output().find("> ", mark_) + 2;
    session_.type(keys);
    // The report starts a line after the echo.
    EXPECT_TRUE(session_.read_until("\n[", prompt)) << session_.output();
    std::size_t open = session_.output().find("\n[", prompt) + 1;
    EXPECT_TRUE(session_.read_until("\n", open)) << session_.output();
    std::size_t end = session_.output().find('\n', open);
    mark_ = end;
    return {session_.output().substr(prompt, open - prompt),
            session_.output().substr(open, end - 1 - open)};
  }

  PtySession session_;
  std::size_t mark_ = 0;
};

// The probe's report of a line: the line in brackets and its length in bytes.
std::string report(const std::string& line, std::size_t bytes) {
  return "[" + line + "]" + std::to_string(bytes) + "\r";
}

TEST_F(AtTheTerminal, ClearsTheScreenPutsTheCursorAndShowsUtf8) {
  ASSERT_TRUE(session_.read_until("> "));
  EXPECT_EQ(session_.output().substr(0, session_.output().find("> ")),
            std::string("\x1b[H\x1b[2J\x1b[1;1H") + kGreeting + "\r\r\n");
}

TEST_F(AtTheTerminal, EditingKeysGiveTheLineAndTheEcho) {
  struct Case {
    const char* name;
    std::string keys;  // typed, Enter included
    std::string echo;  // shown, the Enter's line end included
    std::string line;
  };
  // The cases run in order in one session: the recall keys bring back the
  // line of the case before.
  const Case cases[] = {
      {"plain", "hello\r", "hello\r\r\n", "hello"},
      {"ctrl-d twice", "\x04\x04\r", "he\r\r\n", "he"},
      {"ctrl-f", "x\x06\r", "xe\r\r\n", "xe"},
      {"backspace", "ab\x7f" "c\r", "ab\b \bc\r\r\n", "ac"},
      {"ctrl-h", "ab\bc\r", "ab\b \bc\r\r\n", "ac"},
      {"ctrl-s", "ab\x13" "c\r", "ab\b \bc\r\r\n", "ac"},
      {"ctrl-a", "abc\x01" "d\r", std::string("abc") + kErase3 + "d\r\r\n", "d"},
      {"other controls, ctrl-v too (ctrl-z stops the program)", "a\x02\x16\x11\tb\r", "ab\r\r\n", "ab"},
      {"arrows and function keys", "ab\x1b[A\x1b[D\x1bOP\x1b[15~\x1b[[A\x1b[1;5C" "c\r", "abc\r\r\n", "abc"},
      {"alt and a key", "a\x1bxb\r", "ab\r\r\n", "ab"},
      {"empty line", "\r", "\r\r\n", ""},
      {"at most 126 characters", std::string(130, 'x') + "\r", std::string(126, 'x') + "\r\r\n",
       std::string(126, 'x')},
  };
  for (const auto& c : cases) {
    auto [echo, reported] = enter(c.keys);
    EXPECT_EQ(echo, c.echo) << c.name;
    EXPECT_EQ(reported, report(c.line, c.line.size())) << c.name;
  }
  // Typed UTF-8 arrives as code page 866 (three bytes) and is shown as UTF-8.
  auto [echo, reported] = enter("\xd0\x94\xd0\xbe\xd0\xbc\r");
  EXPECT_EQ(echo, "\xd0\x94\xd0\xbe\xd0\xbc\r\r\n");
  EXPECT_EQ(reported, report("\xd0\x94\xd0\xbe\xd0\xbc", 3));
}

TEST_F(AtTheTerminal, ALoneEscErasesTheLine) {
  ASSERT_TRUE(session_.read_until("> "));
  session_.type("abc");
  ASSERT_TRUE(session_.read_until("abc"));
  std::size_t before = session_.output().size();
  session_.type("\x1b");
  ASSERT_TRUE(session_.read_until(kErase3, before));
  session_.type("z\r");
  ASSERT_TRUE(session_.read_until("[z]1", before)) << session_.output();
}

TEST_F(AtTheTerminal, TypedAheadLinesWaitTheirTurn) {
  auto [echo, reported] = enter("one\rtwo\r");
  EXPECT_EQ(echo, "one\r\r\n");
  EXPECT_EQ(reported, report("one", 3));
  auto [echo2, reported2] = enter("");
  EXPECT_EQ(echo2, "two\r\r\n");
  EXPECT_EQ(reported2, report("two", 3));
}

TEST_F(AtTheTerminal, KeyPressedLeavesTheKeyUnread) {
  enter("poll\r");
  session_.type("k");
  ASSERT_TRUE(session_.read_until("pressed", mark_));
  auto [echo, reported] = enter("ey\r");
  EXPECT_EQ(echo, "key\r\r\n");
  EXPECT_EQ(reported, report("key", 3));
  // An arrow key is a key pressed too, and then it changes nothing.
  enter("poll\r");
  session_.type("\x1b[A");
  ASSERT_TRUE(session_.read_until("pressed", mark_));
  auto [echo2, reported2] = enter("z\r");
  EXPECT_EQ(echo2, "z\r\r\n");
  EXPECT_EQ(reported2, report("z", 1));
}

TEST_F(AtTheTerminal, RawModeWhileRunningAndTheModeComesBackAtTheEnd) {
  ASSERT_TRUE(session_.read_until("> "));
  termios running = session_.mode();
  EXPECT_EQ(running.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(running.c_lflag & ISIG, 0u);
  EXPECT_EQ(running.c_iflag & IXON, 0u);
  enter("quit\r");
  EXPECT_EQ(session_.wait_exit(), 0);
  EXPECT_TRUE(same_mode(session_.mode(), session_.initial_mode()));
}

TEST_F(AtTheTerminal, TheModeComesBackAfterARuntimeErrorStop) {
  enter("fail\r");
  EXPECT_EQ(session_.wait_exit(), 106);
  // The terminal shows the CR LF of the message as CR CR LF (its output
  // processing turns every LF into CR LF).
  std::string shown = std::regex_replace(session_.output(), std::regex("\r\r\n"), "\r\n");
  EXPECT_TRUE(std::regex_search(shown, std::regex(testkit::runtime_error_pattern(106)))) << shown;
  EXPECT_TRUE(same_mode(session_.mode(), session_.initial_mode()));
}

TEST_F(AtTheTerminal, CtrlCEndsTheRunWith130AndTheModeComesBack) {
  ASSERT_TRUE(session_.read_until("> "));
  session_.type("ab\x03");
  EXPECT_EQ(session_.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(same_mode(session_.mode(), session_.initial_mode()));
}

TEST_F(AtTheTerminal, ASignalPutsTheModeBack) {
  ASSERT_TRUE(session_.read_until("> "));
  ::kill(session_.pid(), SIGTERM);
  EXPECT_EQ(session_.wait_exit(), 128 + SIGTERM);
  EXPECT_TRUE(same_mode(session_.mode(), session_.initial_mode()));
}

// In a KOI8-R locale the screen console shows the greeting in KOI8-R, and a
// typed KOI8-R word arrives as code page 866 and is shown in KOI8-R again;
// a typed sign that code page 866 lacks (the integral top) arrives as "?".
// A program that keeps writing without reading: at the terminal its output
// shows while it runs, not all at its end.
TEST_F(AtTheTerminal, OutputShowsWhileTheProgramKeepsWriting) {
  ASSERT_TRUE(session_.read_until("> "));
  session_.type("count\r");
  ASSERT_TRUE(session_.read_until("[count]5")) << session_.output();
  ASSERT_TRUE(session_.read_until("\x1b[1;1H50")) << session_.output();
  const auto early = std::chrono::steady_clock::now();
  ASSERT_TRUE(session_.read_until("counted")) << session_.output();
  const auto end = std::chrono::steady_clock::now();
  // The probe writes for half a second after its 50th number.
  EXPECT_GT(end - early, std::chrono::milliseconds(150)) << "the numbers came in one piece at the end";
}

TEST(ScreenConsoleAtAKoi8Terminal, ShowsAndReadsKoi8) {
  std::string dir = test_locale_dir("KOI8-R");
  if (dir.empty()) GTEST_SKIP() << "localedef cannot make ru_RU.KOI8-R here";
  PtySession session({.path = kProbe,
                      .env = {{"LOCPATH", dir}, {"LC_ALL", "ru_RU.KOI8-R"}},
                      .unset_env = {"LANG", "LC_CTYPE"}});
  ASSERT_TRUE(session.read_until("\xf0\xd2\xc9\xd7\xc5\xd4")) << session.output();  // "Привет"
  ASSERT_TRUE(session.read_until("> "));
  session.type("\xe4\xcf\xcd\x9b\r");  // "Дом⌠"
  ASSERT_TRUE(session.read_until("[\xe4\xcf\xcd?]4")) << session.output();
  session.type("quit\r");
  EXPECT_EQ(session.wait_exit(), 0);
}

// Redirected input: the probe is run like a program, with its standard input
// and output as files.
testkit::Result run_redirected(const std::string& input) {
  return testkit::run({.program = std::string(kProbe), .input = input});
}

constexpr char kCp866Greeting[] = "\x8f\xe0\xa8\xa2\xa5\xe2\r\n";

TEST(RedirectedInput, LinesEndAtCrLfOrCrLfWithoutEcho) {
  auto r = run_redirected("a\rb\nc\r\n\nd\r\r\ne");
  EXPECT_EQ(r.exit_code, 0);
  // No clearing; the cursor put to column 1 of row 1 is a CR.
  EXPECT_EQ(r.out, std::string("\r") + kCp866Greeting +
                       "> [a]1\r\n> [b]1\r\n> [c]1\r\n> []0\r\n> [d]1\r\n> []0\r\n> [e]1\r\n"
                       "> []0\r\nend\r\n");
}

TEST(RedirectedInput, ControlBytesAndCp866PassUnchanged) {
  auto r = run_redirected("a\x1b[A\x08\x84\r\n");
  EXPECT_EQ(r.out, std::string("\r") + kCp866Greeting + "> [a\x1b[A\x08\x84]6\r\n> []0\r\nend\r\n");
}

TEST(RedirectedInput, KeyPressedIsTrueForAWaitingByteOrTheEnd) {
  auto r = run_redirected("poll\nx\n");
  EXPECT_NE(r.out.find("> [poll]4\r\npressed\r\n> [x]1\r\n"), std::string::npos) << r.out;
  r = run_redirected("poll");
  EXPECT_NE(r.out.find("> [poll]4\r\npressed\r\n> []0\r\nend\r\n"), std::string::npos) << r.out;
}

// The pieces in which the probe's standard output, a pipe, arrives while it
// reads `input` from another pipe.
std::vector<std::string> output_pieces(const std::string& input) {
  int to_probe[2], from_probe[2];
  if (::pipe(to_probe) != 0 || ::pipe(from_probe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_probe[0], 0);
    ::dup2(from_probe[1], 1);
    for (int fd : {to_probe[0], to_probe[1], from_probe[0], from_probe[1]}) ::close(fd);
    ::execl(kProbe, kProbe, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(to_probe[0]);
  ::close(from_probe[1]);
  EXPECT_EQ(::write(to_probe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(to_probe[1]);
  std::vector<std::string> pieces;
  char buf[1 << 16];
  for (ssize_t n; (n = ::read(from_probe[0], buf, sizeof buf)) > 0;) pieces.emplace_back(buf, static_cast<std::size_t>(n));
  ::close(from_probe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pieces;
}

TEST(RedirectedOutput, ComesInBlocksNotAsItIsWritten) {
  // The half second of counting reaches the pipe in one piece, when the
  // probe next reads.
  const std::vector<std::string> pieces = output_pieces("count\nquit\n");
  auto counted = std::find_if(pieces.begin(), pieces.end(),
                              [](const std::string& p) { return p.find("counted") != std::string::npos; });
  ASSERT_NE(counted, pieces.end());
  EXPECT_NE(counted->find("[count]5\r\n\r1\r2\r3"), std::string::npos) << *counted;
}

}  // namespace
}  // namespace etudes
