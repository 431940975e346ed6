/*
 * Checks the answer parser on fixed byte strings and the whole query round on a pseudo-terminal.
 * The parser cases run twice, in one piece and byte by byte, to show that the splitting of reads
 * changes nothing. For the round, FakeTerminal holds both ends of the pty: ask_terminal works on
 * the slave while a thread on the master waits for the queries, sends the reply and gathers what
 * follows. The tests look at the thread's records after ask has joined it.
 */
#include "gfx/terminal_query.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace etudes::gfx {
namespace {

// One parser takes all pieces, so its state has to survive from one feed to the next.
TerminalAnswers parse(const std::vector<std::string>& pieces) {
  AnswerParser parser;
  for (const std::string& piece : pieces) parser.feed(piece);
  return parser.finish();
}

// Feeds the bytes one at a time, as a slow terminal might send them.
TerminalAnswers parse_bytewise(const std::string& bytes) {
  std::vector<std::string> pieces;
  for (char c : bytes) pieces.emplace_back(1, c);
  return parse(pieces);
}

TEST(AnswerParser, TakesTheAnswersOutAndKeepsTheKeys) {
  // Sizes are listed width first, though the terminal sends height first: "4;600;800" expects 800,
  // 600.
  struct Case {
    const char* name;
    std::string bytes;
    bool answered, sixel, kitty;
    int window_width, window_height, cell_width, cell_height;
    std::string typed;
  };
  const Case cases[] = {
      {"a sixel terminal", "\x1b[4;600;800t\x1b[6;16;8t\x1b[?63;1;2;4;6;9c", true, true, false, 800, 600, 8, 16, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false, true, 0, 0, 0, 0, ""},
      {"kitty refusing the image", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62c", true, false, false, 0, 0, 0, 0, ""},
      {"no images", "\x1b[?1;2c", true, false, false, 0, 0, 0, 0, ""},
      {"4 as the class is no sixel", "\x1b[?4c", true, false, false, 0, 0, 0, 0, ""},
      {"keys around the answers", "ab\x1b[A\x1b[?62;4cq\r", true, true, false, 0, 0, 0, 0, "ab\x1b[Aq\r"},
      {"Alt and a key, a lone Esc", "\x1bx\x1b\x1b[?1c", true, false, false, 0, 0, 0, 0, "\x1bx\x1b"},
      {"other strings are dropped", "\x1bP1$r0m\x1b\\\x1b]11;rgb:0/0/0\a\x1b[?1c", true, false, false, 0, 0, 0, 0, ""},
      {"silence", "", false, false, false, 0, 0, 0, 0, ""},
      {"an unfinished sequence is typed", "k\x1b[1", false, false, false, 0, 0, 0, 0, "k\x1b[1"},
  };
  for (const Case& c : cases) {
    for (bool bytewise : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bytewise ? ", byte by byte" : ""));
      TerminalAnswers a = bytewise ? parse_bytewise(c.bytes) : parse({c.bytes});
      EXPECT_EQ(a.answered, c.answered);
      EXPECT_EQ(a.sixel, c.sixel);
      EXPECT_EQ(a.kitty, c.kitty);
      EXPECT_EQ(a.window_width, c.window_width);
      EXPECT_EQ(a.window_height, c.window_height);
      EXPECT_EQ(a.cell_width, c.cell_width);
      EXPECT_EQ(a.cell_height, c.cell_height);
      EXPECT_EQ(a.typed, c.typed);
    }
  }
}

// A pseudo-terminal whose far end plays the terminal: it reads what the
// program writes and, once the queries are in, answers with `reply`.
class FakeTerminal {
 public:
  // Keeps the terminal settings from before the round, to compare with those after it.
  FakeTerminal() {
    EXPECT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ::tcgetattr(slave_, &initial_);
  }
  ~FakeTerminal() {
    // The thread still uses master_, so it has to end before the descriptors close.
    if (thread_.joinable()) thread_.join();
    ::close(master_);
    ::close(slave_);
  }
  void type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
  // Answers once all queries arrived; an empty reply answers nothing.
  void answer_with(std::string reply) {
    // The reply is captured by value because the thread outlives this call.
    thread_ = std::thread([this, reply] {
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      // CSI c is the last query, so finding it means that all have arrived. The search covers
      // everything gathered so far, since one read may hold only part of it; after two seconds the
      // wait ends and the reply is sent anyway.
      while (seen_.find("\x1b[c") == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[256];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) seen_.append(buf, static_cast<std::size_t>(n));
      }
      if (!reply.empty()) ::write(master_, reply.data(), reply.size());
      // Anything after the answer (an echo of it would show here).
      pollfd p{master_, POLLIN, 0};
      // Gathers until nothing has come for 150 ms.
      while (::poll(&p, 1, 150) > 0) {
        char buf[256];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        after_.append(buf, static_cast<std::size_t>(n));
      }
    });
  }
  void finish() {
    if (thread_.joinable()) thread_.join();
  }
  int slave() const { return slave_; }
  const std::string& seen() const { return seen_; }
  const std::string& after() const { return after_; }
  const termios& initial() const { return initial_; }

 private:
  int master_ = -1, slave_ = -1;
  termios initial_{};
  std::thread thread_;
  // Written by the thread without a lock, so they may be read only after finish() has joined it.
  std::string seen_, after_;
};

struct Timed {
  TerminalAnswers answers;
  std::chrono::milliseconds took;
};

Timed ask(FakeTerminal& t) {
  auto start = std::chrono::steady_clock::now();
  TerminalAnswers a = ask_terminal(t.slave(), kAnswerDeadline);
  // Taken before finish(), which waits out the thread's last 150 ms of listening and would spoil
  // the measure.
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  t.finish();
  return {a, took};
}

TEST(AskTerminal, ASixelTerminalKittyAndASilentOne) {
  struct Case {
    const char* name;
    std::string reply;
    bool answered, sixel, kitty;
  };
  const Case cases[] = {
      {"sixel", "\x1b[6;20;10t\x1b[?64;1;2;4;6;9;15;18;21;22c", true, true, false},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;1000;1300t\x1b[6;20;10t\x1b[?62;c", true, false, true},
      {"silent", "", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal t;
    // Written before the round starts, so the keys stand in front of the answers in the input and
    // have to come out in typed unchanged.
    t.type("ls\x1b[D");  // typed ahead: two letters and an arrow key
    t.answer_with(c.reply);
    Timed r = ask(t);
    // The queries, after any echo of what was typed before the round.
    EXPECT_TRUE(t.seen().ends_with(terminal_queries())) << t.seen();
    EXPECT_EQ(r.answers.answered, c.answered);
    EXPECT_EQ(r.answers.sixel, c.sixel);
    EXPECT_EQ(r.answers.kitty, c.kitty);
    EXPECT_EQ(r.answers.typed, "ls\x1b[D");
    // Not echoed: nothing came back to the terminal after the answer.
    EXPECT_EQ(t.after(), "");
    // An answering terminal ends the round at once; a silent one at the
    // deadline (with room for a loaded machine).
    if (c.answered) {
      EXPECT_LT(r.took, std::chrono::milliseconds(1000));
    } else {
      // The remaining time is cut to whole milliseconds for poll, so 99.9 ms becomes 99 and the
      // round may end slightly early; the 5 ms allow for that.
      EXPECT_GE(r.took, kAnswerDeadline - std::chrono::milliseconds(5));
      EXPECT_LT(r.took, kAnswerDeadline + std::chrono::milliseconds(400));
    }
    termios after;
    ASSERT_EQ(::tcgetattr(t.slave(), &after), 0);
    // The echo and line mode bits are in c_lflag, and VMIN is the least number of bytes for a read
    // outside line mode; a difference in either means the mode was not put back.
    EXPECT_EQ(after.c_lflag, t.initial().c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], t.initial().c_cc[VMIN]);
  }
}

TEST(AskTerminal, SizesFromTheAnswers) {
  FakeTerminal t;
  // All four numbers differ, so a swap of width and height, or of window and cell, would show.
  t.answer_with("\x1b[4;1000;1300t\x1b[6;20;10t\x1b[?62;4c");
  Timed r = ask(t);
  EXPECT_EQ(r.answers.window_width, 1300);
  EXPECT_EQ(r.answers.window_height, 1000);
  EXPECT_EQ(r.answers.cell_width, 10);
  EXPECT_EQ(r.answers.cell_height, 20);
}

}  // namespace
}  // namespace etudes::gfx
