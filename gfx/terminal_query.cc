/*
 * Writes the queries to a terminal in quiet mode and sorts the bytes that come back into answers
 * and typed keys. ask_terminal runs the round: it polls and reads blocks into an AnswerParser
 * until that reports done, the deadline passes or a read fails. The parser is a state machine fed
 * byte by byte, so a sequence may be split across reads. It collects a sequence in sequence_ and
 * judges it at its end: as an answer, as keys, or as a string to drop.
 */
#include "gfx/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/terminal.h"

namespace etudes::gfx {

namespace {

constexpr char kEsc = '\x1b';
// The kitty query names image 31 and asks only whether it could be shown.
constexpr char kQueries[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[14t"
    "\x1b[16t"
    "\x1b[c";

// Digits, ';' and '?' lie below 0x40, so parameters do not end a sequence early.
bool is_final_byte(char c) { return c >= 0x40 && c <= 0x7E; }

// The numbers of a CSI sequence's parameters ("?62;4" -> 62, 4).
std::vector<int> parameters(std::string_view params) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing int: value stays below 10,000,000.
      if (value < 1000000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(value);
      value = 0;
      any = false;
    }
  }
  // A trailing ';' counts as one more parameter, 0: "62;" gives 62 and 0, while an empty string
  // gives none.
  if (any || !out.empty()) out.push_back(value);
  return out;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

std::string_view terminal_queries() { return {kQueries, sizeof kQueries - 1}; }

void AnswerParser::feed(std::string_view bytes) {
  for (char c : bytes) feed_byte(c);
}

void AnswerParser::feed_byte(char c) {
  switch (state_) {
    case State::kGround:
      if (c == kEsc) {
        sequence_.assign(1, c);
        state_ = State::kEscape;
      } else {
        answers_.typed.push_back(c);
      }
      return;
    case State::kEscape:
      sequence_.push_back(c);
      if (c == '[') {
        state_ = State::kCsi;
      } else if (c == '_' || c == 'P' || c == ']') {
        state_ = State::kString;  // APC, DCS, OSC: up to ST (or BEL)
      } else if (c == kEsc) {
        answers_.typed.push_back(kEsc);  // the first ESC was a key
        sequence_.assign(1, c);
      } else {
        answers_.typed += sequence_;  // Alt and a key
        state_ = State::kGround;
      }
      return;
    case State::kCsi:
      sequence_.push_back(c);
      if (is_final_byte(c)) end_csi(c);
      return;
    case State::kString:
      if (c == kEsc) {
        state_ = State::kStringEscape;
      } else if (c == '\a') {
        end_string();
      } else {
        sequence_.push_back(c);
      }
      return;
    case State::kStringEscape:
      if (c == '\\') {
        end_string();
      } else {
        sequence_.push_back(kEsc);
        sequence_.push_back(c);
        state_ = State::kString;
      }
      return;
  }
}

// A CSI sequence ended: an answer is taken in, any other (an arrow key
// typed ahead) is a key.
void AnswerParser::end_csi(char final_byte) {
  state_ = State::kGround;
  // Drops ESC, '[' and the final byte; the sequence has at least those three, so the length cannot
  // wrap.
  std::string_view params = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  std::vector<int> values = parameters(params);
  if (final_byte == 'c' && !params.empty() && params[0] == '?') {
    answers_.answered = true;
    // Starts at 1 because the first value is the terminal's class: "?4" is no sixel, "?62;4" is.
    for (std::size_t i = 1; i < values.size(); ++i) answers_.sixel |= values[i] == 4;
    return;
  }
  if (final_byte == 't' && values.size() == 3 && (values[0] == 4 || values[0] == 6)) {
    int& width = values[0] == 4 ? answers_.window_width : answers_.cell_width;
    int& height = values[0] == 4 ? answers_.window_height : answers_.cell_height;
    // Height comes before width: "4;600;800" is a window 800 wide and 600 high.
    height = values[1];
    width = values[2];
    return;
  }
  answers_.typed += sequence_;
}

// A string sequence ended: the kitty answer is taken in; no key sends one.
void AnswerParser::end_string() {
  state_ = State::kGround;
  std::string_view body = std::string_view(sequence_).substr(2);
  if (body.substr(0, 6) == "Gi=31;") answers_.kitty |= body.substr(6, 2) == "OK";
}

TerminalAnswers AnswerParser::finish() {
  // In the ground state sequence_ may still hold the last finished sequence, so the state, not its
  // length, tells whether anything is left over.
  if (state_ != State::kGround) answers_.typed += sequence_;
  state_ = State::kGround;
  sequence_.clear();
  return answers_;
}

TerminalAnswers ask_terminal(int fd, std::chrono::milliseconds deadline) {
  AnswerParser parser;
  if (!enter_quiet_mode(fd)) return parser.finish();
  // Fixed once, before the write, so that interrupted calls and answers in pieces do not extend
  // the round.
  const auto end = std::chrono::steady_clock::now() + deadline;
  if (write_all(fd, terminal_queries())) {
    while (!parser.done()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd, POLLIN, 0};
      int r = ::poll(&p, 1, static_cast<int>(left.count()));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      char block[512];
      ssize_t got = ::read(fd, block, sizeof block);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;
      // The whole block is fed even when the round ends within it, so keys behind the last answer
      // are kept.
      parser.feed({block, static_cast<std::size_t>(got)});
    }
  }
  leave_quiet_mode();
  return parser.finish();
}

}  // namespace etudes::gfx
