/*
 * Tests the two halves of progress reporting apart: the shares the search hands out, caught by a
 * recorder, and the text made from a share and a time. No terminal is needed for either.
 */
#include "knapsack/progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace etudes::knapsack {
namespace {

class Recorder : public SearchProgress {
 public:
  void at(double share_done) override { shares.push_back(share_done); }
  std::vector<double> shares;
};

TEST(KnapsackProgress, TheShareDoneRisesThroughTheSearch) {
  // 16 items of 2.5: any 11 fit, so the search visits thousands of loads.
  Items items;
  items.item_count = 16;
  for (int p = 1; p <= 16; ++p) {
    items.weight[static_cast<std::size_t>(p)] = 2.5;
    items.value[static_cast<std::size_t>(p)] = p;
  }
  Recorder recorder;
  // Reporting every 64 loads instead of the default 2^20 yields enough reports from this small
  // search.
  const Real best = depth_first_search(items, &recorder, 64);
  // Watching the search must not change its result.
  EXPECT_EQ(best, depth_first_search(items));
  ASSERT_GT(recorder.shares.size(), 20u);
  for (std::size_t i = 0; i < recorder.shares.size(); ++i) {
    EXPECT_GE(recorder.shares[i], 0.0);
    EXPECT_LT(recorder.shares[i], 1.0);
    if (i > 0) {
      // Strictly greater: two reports with an equal share would fail.
      EXPECT_GT(recorder.shares[i], recorder.shares[i - 1]) << i;
    }
  }
  EXPECT_LT(recorder.shares.front(), 0.1);
  EXPECT_GT(recorder.shares.back(), 0.9);
}

TEST(KnapsackProgress, LineShowsTheShareAndTheTimeToGo) {
  EXPECT_EQ(progress_text(0.25, 10), "knapsack: 25.0000% of the loads searched, about 30 s to go");
  // 60 s / 1e-7 is about 6e8 s, or 19 years; the next case gives 6e7 s, just under two years, and
  // so stays in days.
  EXPECT_EQ(progress_text(1e-7, 60), "knapsack: 0.0000% of the loads searched, about 19 years to go");
  EXPECT_EQ(progress_text(1e-6, 60), "knapsack: 0.0001% of the loads searched, about 694 days to go");
  EXPECT_EQ(progress_text(0.5, 3600), "knapsack: 50.0000% of the loads searched, about 60 min to go");
  EXPECT_EQ(progress_text(0, 1), "knapsack: 0.0000% of the loads searched");
}

}  // namespace
}  // namespace etudes::knapsack
