/*
 * Formats and shows the progress line of a long search. The search calls at with its share done;
 * the time since construction then gives the estimate, and the line is overwritten in place. The
 * destructor erases it if one was written.
 */
#include "knapsack/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace etudes::knapsack {

namespace {

// "40 s", "12 min", "5 h", "3 days", "2e+15 years": one unit, rounded.
std::string duration_text(double seconds) {
  struct Unit {
    const char* name;
    double seconds;
  };
  const Unit units[] = {{"years", 365.25 * 86400}, {"days", 86400}, {"h", 3600}, {"min", 60}};
  for (const Unit& u : units) {
    // A unit is used from two of it upwards: 7200 s is "2 h", but 5400 s stays "90 min".
    if (seconds >= 2 * u.seconds) {
      char text[64];
      std::snprintf(text, sizeof text, "%.3g %s", std::round(seconds / u.seconds), u.name);
      return text;
    }
  }
  return std::to_string(static_cast<long>(std::ceil(seconds))) + " s";
}

void write_to_terminal(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string progress_text(double share_done, double seconds_so_far) {
  char share[32];
  std::snprintf(share, sizeof share, "%.4f%%", 100 * share_done);
  std::string text = std::string("knapsack: ") + share + " of the loads searched";
  // Assumes a steady pace: a quarter done in 10 s leaves 10 x 0.75 / 0.25 = 30 s. A share of 0
  // would divide by zero, so it gets no estimate.
  if (share_done > 0) text += ", about " + duration_text(seconds_so_far * (1 - share_done) / share_done) + " to go";
  return text;
}

TerminalProgress::TerminalProgress()
    : shown_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()), last_(start_) {}

TerminalProgress::~TerminalProgress() {
  if (written_) write_to_terminal("\r\x1b[K");
}

void TerminalProgress::at(double share_done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first report is shown at once, since written_ is still false.
  if (written_ && now - last_ < std::chrono::milliseconds(500)) return;
  last_ = now;
  written_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The escape sequence erases to the end of the line, so a shorter text leaves no remains of a
  // longer one.
  write_to_terminal("\r" + progress_text(share_done, seconds) + "\x1b[K");
}

}  // namespace etudes::knapsack
