// Asking the terminal what it can show: one round of queries written to the
// controlling terminal, and the parsing of its answers out of whatever else
// the terminal sends (keys the user types ahead).
//
// Contract:
// - The queries are the kitty graphics query, the window size in pixels
//   (CSI 14 t), the cell size in pixels (CSI 16 t) and the primary device
//   attributes (CSI c), in that order. Every terminal answers the last one,
//   so its answer ends the round; a terminal that answers nothing costs the
//   deadline.
// - The answers never reach the program: bytes that are no answer come back
//   in `typed`, in the order they came, for the console's input.
// - The terminal's mode is put back as it was (also on a signal during the
//   round).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace etudes::gfx {

struct TerminalAnswers {
  bool answered = false;   // the device attributes came back
  bool sixel = false;      // the device attributes list 4
  bool kitty = false;      // the kitty graphics query was answered OK
  int window_width = 0;    // the text area in pixels, 0 when unknown
  int window_height = 0;
  int cell_width = 0;      // one cell in pixels, 0 when unknown
  int cell_height = 0;
  std::string typed;       // bytes that were no answer
};

// The queries as one write.
std::string_view terminal_queries();

// Splits the terminal's bytes into answers and typed bytes, in pieces as
// they are read.
class AnswerParser {
 public:
  void feed(std::string_view bytes);
  // The round is over: the device attributes came back.
  bool done() const { return answers_.answered; }
  // Ends the parse: an unfinished sequence counts as typed bytes.
  TerminalAnswers finish();

 private:
  enum class State { kGround, kEscape, kCsi, kString, kStringEscape };

  void feed_byte(char c);
  void end_csi(char final_byte);
  void end_string();

  State state_ = State::kGround;
  std::string sequence_;  // the sequence being read, from its ESC
  TerminalAnswers answers_;
};

// Writes the queries to terminal `fd` and reads its answers until the round
// ends or `deadline` has passed since the write.
TerminalAnswers ask_terminal(int fd, std::chrono::milliseconds deadline);

// How long a terminal that does not answer holds the screen's start.
constexpr std::chrono::milliseconds kAnswerDeadline{100};

}  // namespace etudes::gfx
