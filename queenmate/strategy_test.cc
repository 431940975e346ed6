/*
 * Plays the computer's side of the endgame from fixed positions and compares whole positions and
 * phases with hand-worked results. The tests cover the opening, the first replies and one complete
 * game, then call the two functions of the ending directly. Expected squares depend on the scan
 * order and its tie-breaks, so a change to either shows up here even when the new move would be
 * just as good.
 */
#include "queenmate/strategy.h"

#include <gtest/gtest.h>

#include "queenmate/test_printers.h"

namespace etudes::queenmate {
namespace {

// Row 4 lies between the kings' rows 3 and 7. This is both the expected result of the opening and
// the start of the reply and whole-game tests, so a different opening square would invalidate
// their tables too.
constexpr Position kAfterOpening{.UserKing = {3, 3}, .ComputerKing = {7, 7}, .Queen = {1, 4}};

TEST(Strategy, OpeningMoveSeparatesTheKings) {
  Position p = kOpeningPosition;
  OpeningMove(p);
  EXPECT_EQ(p, kAfterOpening);
}

TEST(Strategy, OpeningMoveStaysWhenNoSquareSeparates) {
  // Kings in neighbouring columns and rows leave nothing strictly between.
  Position p{.UserKing = {3, 3}, .ComputerKing = {4, 4}, .Queen = {8, 1}};
  const Position before = p;
  OpeningMove(p);
  EXPECT_EQ(p, before);
}

TEST(Strategy, FirstReplies) {
  struct Case {
    Square user_move;
    Square queen;
  };
  // (4, 3) shares no row, column or diagonal with the queen's square (1, 4). The first case
  // therefore passes only when the chained writes of the scan get there through another square,
  // such as (3, 4).
  const Case cases[] = {{{2, 2}, {4, 3}}, {{4, 2}, {6, 3}}, {{4, 3}, {6, 4}}};
  for (const auto& c : cases) {
    Position p = kAfterOpening;
    Phase phase = Phase::Drive;
    // The reply is computed from the user's king in p, so a refused move must end the test here.
    ASSERT_TRUE(AcceptUserMove(p, c.user_move));
    ComputerReply(p, phase);
    EXPECT_EQ(p.Queen, c.queen) << "after the king to (" << c.user_move.x << "," << c.user_move.y
                                << ")";
    EXPECT_EQ(p.ComputerKing, (Square{7, 7}));
    EXPECT_EQ(phase, Phase::Drive);
  }
}

TEST(Strategy, WholeGame) {
  struct Step {
    Square user_move;
    Position after;
    Phase phase;
  };
  // Position and phase carry over from step to step. Two queen moves shut the king into three
  // squares, then the computer's king walks the diagonal from (7, 7). From (4, 4) it is next to
  // its target (3, 3), so the sixth reply changes the phase and the seventh mates.
  const Step game[] = {
      {{2, 2}, {{2, 2}, {7, 7}, {4, 3}}, Phase::Drive},
      {{1, 1}, {{1, 1}, {7, 7}, {4, 2}}, Phase::Drive},
      {{2, 1}, {{2, 1}, {6, 6}, {4, 2}}, Phase::Drive},
      {{1, 1}, {{1, 1}, {5, 5}, {4, 2}}, Phase::Drive},
      {{2, 1}, {{2, 1}, {4, 4}, {4, 2}}, Phase::Drive},
      {{1, 1}, {{1, 1}, {3, 3}, {4, 2}}, Phase::KingInPlace},
      {{2, 1}, {{2, 1}, {3, 3}, {2, 2}}, Phase::MateGiven},
  };
  Position p = kAfterOpening;
  Phase phase = Phase::Drive;
  int move = 0;
  for (const auto& step : game) {
    SCOPED_TRACE(::testing::Message() << "user move " << ++move);
    ASSERT_TRUE(AcceptUserMove(p, step.user_move));
    ComputerReply(p, phase);
    EXPECT_EQ(p, step.after);
    EXPECT_EQ(phase, step.phase);
  }
}

TEST(Strategy, KingApproachTakesTheLastCloserSquareInScanOrder) {
  // (6, 2), (6, 3) and (6, 4) are one step closer to (3, 3).
  Position p{.UserKing = {1, 8}, .ComputerKing = {7, 3}, .Queen = {8, 8}};
  Phase phase = Phase::Drive;
  KingApproach(p, phase, {3, 3});
  EXPECT_EQ(p.ComputerKing, (Square{6, 4}));
  EXPECT_EQ(phase, Phase::Drive);

  // Without (6, 4), next to the user's king, it is (6, 3); without that, the
  // queen's square, (6, 2).
  p = {.UserKing = {5, 5}, .ComputerKing = {7, 3}, .Queen = {6, 3}};
  KingApproach(p, phase, {3, 3});
  EXPECT_EQ(p.ComputerKing, (Square{6, 2}));
}

TEST(Strategy, KingApproachStaysWhenNoSquareQualifies) {
  // From (5, 5) only (4, 4) is closer to (3, 3): taken by the queen, or next
  // to the user's king.
  const Position cases[] = {
      {.UserKing = {1, 8}, .ComputerKing = {5, 5}, .Queen = {4, 4}},
      {.UserKing = {3, 5}, .ComputerKing = {5, 5}, .Queen = {8, 1}},
  };
  for (const auto& start : cases) {
    Position p = start;
    Phase phase = Phase::Drive;
    KingApproach(p, phase, {3, 3});
    EXPECT_EQ(p, start);
    EXPECT_EQ(phase, Phase::Drive);
  }
}

// KingApproach returns before its scan here, and only the scan checks for the user's king and the
// queen.
TEST(Strategy, KingApproachOntoTheTargetWithoutTests) {
  // The step onto the target is made even next to the user's king.
  Position p{.UserKing = {2, 2}, .ComputerKing = {4, 4}, .Queen = {8, 8}};
  Phase phase = Phase::Drive;
  KingApproach(p, phase, {3, 3});
  EXPECT_EQ(p.ComputerKing, (Square{3, 3}));
  EXPECT_EQ(phase, Phase::KingInPlace);
}

TEST(Strategy, FinalPatternCorners) {
  struct Case {
    Square user_king;
    Square king_target;
    Square mating_square;
  };
  // The last three kings are in no corner: (1, 3) is left but neither top nor bottom. They get the
  // squares of corner (8, 8), the fallback of CornerOf.
  const Case cases[] = {
      {{1, 1}, {3, 3}, {2, 2}}, {{2, 2}, {3, 3}, {2, 2}}, {{1, 8}, {3, 6}, {2, 7}},
      {{2, 7}, {3, 6}, {2, 7}}, {{8, 1}, {6, 3}, {7, 2}}, {{7, 2}, {6, 3}, {7, 2}},
      {{8, 8}, {6, 6}, {7, 7}}, {{1, 3}, {6, 6}, {7, 7}}, {{3, 1}, {6, 6}, {7, 7}},
      {{6, 8}, {6, 6}, {7, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "user's king (" << c.user_king.x << "," << c.user_king.y
                                      << ")");
    // The computer's king one step from its target goes onto it ...
    Position p{.UserKing = c.user_king,
               .ComputerKing = {c.king_target.x, add16(c.king_target.y, 1)},
               .Queen = {4, 5}};
    Phase phase = Phase::Drive;
    FinalPattern(p, phase);
    EXPECT_EQ(p.ComputerKing, c.king_target);
    EXPECT_EQ(p.Queen, (Square{4, 5}));
    EXPECT_EQ(phase, Phase::KingInPlace);
    // ... and the next pattern move is the queen's mate.
    FinalPattern(p, phase);
    EXPECT_EQ(p.ComputerKing, c.king_target);
    EXPECT_EQ(p.Queen, c.mating_square);
    EXPECT_EQ(phase, Phase::MateGiven);
  }
}

TEST(Strategy, FinalPatternWalksTowardTheCornerTarget) {
  // The user's king on (8, 1): toward (6, 3).
  Position p{.UserKing = {8, 1}, .ComputerKing = {6, 7}, .Queen = {6, 2}};
  Phase phase = Phase::Drive;
  FinalPattern(p, phase);
  // From (6, 7) toward (6, 3): (5, 6), (6, 6), (7, 6); the last is (7, 6).
  EXPECT_EQ(p.ComputerKing, (Square{7, 6}));
  // The distance to (6, 6) is 4. (2, 3) is also next to the king but still four columns away, so
  // it does not count as closer.
  p = {.UserKing = {8, 8}, .ComputerKing = {3, 2}, .Queen = {6, 2}};
  FinalPattern(p, phase);
  // From (3, 2) toward (6, 6): (3, 3) and (4, 3); the last is (4, 3).
  EXPECT_EQ(p.ComputerKing, (Square{4, 3}));
  EXPECT_EQ(phase, Phase::Drive);
}

// The queen on (4, 2) leaves the king (1, 1), (2, 1) and (3, 1): three squares, just within the
// limit for FinalPattern.
TEST(Strategy, ReplyWithTheKingShutInMovesOnlyTheComputersKing) {
  Position p{.UserKing = {2, 1}, .ComputerKing = {7, 7}, .Queen = {4, 2}};
  Phase phase = Phase::Drive;
  ComputerReply(p, phase);
  EXPECT_EQ(p, (Position{{2, 1}, {6, 6}, {4, 2}}));
}

}  // namespace
}  // namespace etudes::queenmate
