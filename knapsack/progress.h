// The progress of a long step-by-step search on standard error, for a user at
// a terminal: one line, rewritten at most twice a second, with the share of
// the loads searched and an estimate of the time still to go; the line is
// cleared when the search ends. Nothing is written when standard error is no
// terminal, and standard output is never touched.
#pragma once

#include <chrono>
#include <string>

#include "knapsack/search.h"

namespace etudes::knapsack {

// The text of the line: "knapsack: 0.0012% of the loads searched, about 3
// days to go".
std::string progress_text(double share_done, double seconds_so_far);

class TerminalProgress : public SearchProgress {
 public:
  TerminalProgress();
  ~TerminalProgress() override;
  void at(double share_done) override;

 private:
  bool shown_ = false;  // whether standard error is a terminal
  bool written_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace etudes::knapsack
