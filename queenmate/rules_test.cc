#include "queenmate/rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "queenmate/test_printers.h"

namespace etudes::queenmate {
namespace {

// A position with the user's king far from the squares under test.
Position WithKings(Square user_king, Square computer_king) {
  return {.UserKing = user_king, .ComputerKing = computer_king, .Queen = {8, 1}};
}

TEST(Rules, SquarePredicates) {
  struct Case {
    Square a, b;
    bool near;
    i16 distance;
    bool knight;
  };
  const Case cases[] = {
      {{4, 4}, {4, 4}, true, 0, false},  {{4, 4}, {5, 5}, true, 1, false},
      {{4, 4}, {3, 5}, true, 1, false},  {{4, 4}, {4, 6}, false, 2, false},
      {{1, 1}, {8, 8}, false, 7, false}, {{2, 2}, {3, 4}, false, 2, true},
      {{2, 2}, {4, 3}, false, 2, true},  {{2, 2}, {4, 4}, false, 2, false},
      {{5, 5}, {4, 3}, false, 2, true},  {{5, 5}, {7, 4}, false, 2, true},
      {{1, 8}, {8, 1}, false, 7, false}, {{3, 3}, {3, 4}, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.a.x << "," << c.a.y << ") (" << c.b.x << ","
                                      << c.b.y << ")");
    EXPECT_EQ(IsNear(c.a, c.b), c.near);
    EXPECT_EQ(IsNear(c.b, c.a), c.near);
    EXPECT_EQ(ChebyshevDistance(c.a, c.b), c.distance);
    EXPECT_EQ(KnightApart(c.a, c.b), c.knight);
    EXPECT_EQ(KnightApart(c.b, c.a), c.knight);
  }
}

TEST(Rules, FarSquaresAreNotNearEvenWhenTheirDifferenceWraps) {
  // 3 - (-32766) does not fit in 16 bits; the squares are far apart.
  EXPECT_FALSE(IsNear({3, 3}, {-32766, 3}));
  EXPECT_FALSE(IsNear({1, 1}, {-32767, -32767}));
  EXPECT_FALSE(IsNear({8, 8}, {32767, 8}));
}

TEST(Rules, IsStrictlyBetween) {
  struct Case {
    i16 p, v, q;
    bool between;
  };
  const Case cases[] = {
      {7, 5, 3, true},  {3, 5, 7, true},  {3, 3, 7, false}, {3, 7, 7, false},
      {4, 4, 4, false}, {3, 4, 3, false}, {3, 8, 7, false}, {3, 4, 5, true},
      {3, 4, 4, false}, {1, 0, 8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStrictlyBetween(c.p, c.v, c.q), c.between) << c.p << " " << c.v << " " << c.q;
  }
}

TEST(Rules, KingBlocksDiagonal) {
  struct Case {
    Square from, king, to;
    bool blocks;
  };
  const Case cases[] = {
      {{1, 1}, {3, 3}, {5, 5}, true},   // inside the segment
      {{5, 5}, {3, 3}, {1, 1}, true},   // either direction
      {{1, 5}, {3, 3}, {5, 1}, true},   // the other diagonal
      {{1, 1}, {5, 5}, {5, 5}, true},   // on the target itself
      {{1, 1}, {1, 1}, {5, 5}, false},  // on the start is not inside
      {{1, 1}, {6, 6}, {5, 5}, false},  // beyond the end
      {{1, 1}, {3, 2}, {5, 5}, false},  // inside the box, off the diagonal
      {{1, 1}, {2, 4}, {5, 5}, false},  // off the box
      {{1, 3}, {3, 3}, {5, 3}, false},  // a row is no diagonal
      {{2, 1}, {3, 3}, {4, 5}, false},  // box but not diagonal: 1,2 then 1,2
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KingBlocksDiagonal(c.from, c.king, c.to), c.blocks)
        << "king (" << c.king.x << "," << c.king.y << ")";
  }
}

TEST(Rules, QueenReaches) {
  struct Case {
    Square user_king, computer_king, from, to;
    bool reaches;
  };
  const Case cases[] = {
      // A king in a row or a column does not block.
      {{8, 8}, {5, 4}, {1, 4}, {8, 4}, true},
      {{4, 6}, {8, 8}, {4, 1}, {4, 8}, true},
      // A king inside a diagonal does.
      {{8, 1}, {3, 3}, {1, 1}, {5, 5}, false},
      {{3, 3}, {8, 1}, {1, 1}, {6, 6}, false},
      {{8, 1}, {6, 8}, {1, 1}, {5, 5}, true},
      {{8, 1}, {2, 3}, {1, 1}, {5, 5}, true},
      // (5, 5) next to the user's king.
      {{6, 6}, {8, 1}, {1, 1}, {5, 5}, false},
      {{6, 5}, {8, 1}, {1, 5}, {5, 5}, false},
      // Neither king's square is reached.
      {{8, 1}, {5, 5}, {1, 5}, {5, 5}, false},
      {{1, 8}, {8, 1}, {1, 1}, {1, 8}, false},
      // No shared line.
      {{8, 8}, {8, 1}, {1, 1}, {2, 3}, false},
      {{8, 8}, {8, 1}, {1, 1}, {7, 6}, false},
      // A square shares a line with itself.
      {{8, 8}, {8, 1}, {4, 4}, {4, 4}, true},
      {{5, 5}, {8, 1}, {4, 4}, {4, 4}, false},
      {{8, 8}, {4, 4}, {4, 4}, {4, 4}, false},
  };
  for (const auto& c : cases) {
    const Position p = WithKings(c.user_king, c.computer_king);
    EXPECT_EQ(QueenReaches(p, c.from, c.to), c.reaches)
        << "from (" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
  }
}

TEST(Rules, SeparatesKings) {
  const Position p = WithKings({3, 3}, {7, 7});
  EXPECT_TRUE(SeparatesKings(p, {1, 4}));
  EXPECT_TRUE(SeparatesKings(p, {6, 1}));
  EXPECT_FALSE(SeparatesKings(p, {1, 3}));
  EXPECT_FALSE(SeparatesKings(p, {7, 8}));
  EXPECT_FALSE(SeparatesKings(p, {8, 2}));
}

TEST(Rules, ConfinementArea) {
  struct Case {
    Square q, k;
    i16 area;
  };
  const Case cases[] = {
      {{1, 4}, {2, 2}, 21}, {{3, 4}, {2, 2}, 6},  {{4, 2}, {1, 1}, 3},  {{4, 2}, {2, 1}, 3},
      {{1, 4}, {3, 3}, 21}, {{4, 3}, {2, 2}, 6},  {{4, 4}, {8, 8}, 16}, {{1, 1}, {8, 8}, 49},
      {{1, 1}, {1, 8}, 56}, {{4, 1}, {4, 8}, 56}, {{8, 8}, {1, 1}, 49}, {{2, 2}, {1, 1}, 1},
      {{2, 7}, {1, 8}, 1},  {{5, 3}, {8, 3}, 24},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfinementArea(c.q, c.k), c.area)
        << "queen (" << c.q.x << "," << c.q.y << ") king (" << c.k.x << "," << c.k.y << ")";
  }
}

// The targets that AcceptUserMove accepts among the 5 x 5 squares around the
// user's king (and a few far ones), each tried on a fresh copy.
std::vector<Square> AcceptedTargets(const Position& start) {
  std::vector<Square> accepted;
  for (i16 dx = -2; dx <= 2; ++dx) {
    for (i16 dy = -2; dy <= 2; ++dy) {
      Position p = start;
      const Square target{add16(start.UserKing.x, dx), add16(start.UserKing.y, dy)};
      if (AcceptUserMove(p, target)) {
        EXPECT_EQ(p.UserKing, target);
        EXPECT_EQ(p.ComputerKing, start.ComputerKing);
        EXPECT_EQ(p.Queen, start.Queen);
        accepted.push_back(target);
      } else {
        EXPECT_EQ(p, start) << "a refused move changed the position";
      }
    }
  }
  return accepted;
}

TEST(Rules, AcceptedTargetsAfterTheOpeningMove) {
  const Position p{.UserKing = {3, 3}, .ComputerKing = {7, 7}, .Queen = {1, 4}};
  EXPECT_EQ(AcceptedTargets(p), (std::vector<Square>{{2, 2}, {4, 2}, {4, 3}}));
}

TEST(Rules, AcceptanceTests) {
  struct Case {
    Position p;
    Square target;
    bool accepted;
  };
  const Position open{.UserKing = {3, 3}, .ComputerKing = {7, 7}, .Queen = {1, 4}};
  const Position corner{.UserKing = {1, 1}, .ComputerKing = {8, 8}, .Queen = {5, 5}};
  const Case cases[] = {
      {open, {3, 3}, false},  // the king must move
      {open, {2, 3}, false},  // next to the queen
      {open, {3, 4}, false},  // the queen's row
      {open, {3, 2}, false},  // the queen's diagonal, nothing between
      {open, {5, 3}, false},  // two steps away
      {open, {2, 2}, true},
      // The edge of the board.
      {corner, {0, 1}, false},
      {corner, {0, 0}, false},
      {corner, {1, 0}, false},
      {corner, {2, 1}, true},
      {corner, {2, 2}, false},  // the queen's diagonal
      // Next to the computer's king or on it.
      {{.UserKing = {5, 5}, .ComputerKing = {7, 5}, .Queen = {1, 8}}, {6, 4}, false},
      {{.UserKing = {5, 5}, .ComputerKing = {7, 5}, .Queen = {1, 8}}, {4, 4}, true},
      // The computer's king inside the diagonal shields the target.
      {{.UserKing = {4, 3}, .ComputerKing = {3, 6}, .Queen = {1, 8}}, {5, 4}, true},
      // So does the user's king on its old square.
      {{.UserKing = {3, 3}, .ComputerKing = {8, 1}, .Queen = {1, 1}}, {4, 4}, true},
      // A row or a column is never shielded.
      {{.UserKing = {3, 4}, .ComputerKing = {5, 4}, .Queen = {8, 4}}, {2, 4}, false},
      // Far off-board values whose differences wrap in 16 bits.
      {open, {-32766, 3}, false},
      {open, {3, -32766}, false},
  };
  for (const auto& c : cases) {
    Position p = c.p;
    EXPECT_EQ(AcceptUserMove(p, c.target), c.accepted)
        << "target (" << c.target.x << "," << c.target.y << ")";
    EXPECT_EQ(p.UserKing, c.accepted ? c.target : c.p.UserKing);
  }
}

}  // namespace
}  // namespace etudes::queenmate
