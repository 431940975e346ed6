// Every game the user can play from the opening position, against a chess
// referee written independently of the rules module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "queenmate/rules.h"
#include "queenmate/strategy.h"

namespace etudes::queenmate {
namespace {

// Orders squares by column, then row, so equal sets list their squares in the same sequence and
// can be compared as text.
struct ScanOrder {
  bool operator()(Square a, Square b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using Squares = std::set<Square, ScanOrder>;

std::string Text(Square s) {
  return "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")";
}

bool OnBoard(int x, int y) { return x >= 1 && x <= 8 && y >= 1 && y <= 8; }

bool Adjacent(Square a, Square b) {
  return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Whether the queen attacks s along a line, the computer's king being the
// only piece that can stand in the way (the user's king is the one moving).
bool QueenAttacks(const Position& p, Square s) {
  const int dx = s.x - p.Queen.x;
  const int dy = s.y - p.Queen.y;
  // The queen does not attack the square she stands on, so callers must decide a capture there
  // separately.
  if (dx == 0 && dy == 0) return false;
  if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) return false;
  const int sx = (dx > 0) - (dx < 0);
  const int sy = (dy > 0) - (dy < 0);
  // The target shares a row, column or diagonal with the queen here, so unit steps are sure to
  // reach it. From (1,4) to (4,4) the walk tests (2,4) and (3,4), but not the target itself.
  for (int x = p.Queen.x + sx, y = p.Queen.y + sy; x != s.x || y != s.y; x += sx, y += sy) {
    if (Square{static_cast<i16>(x), static_cast<i16>(y)} == p.ComputerKing) return false;
  }
  return true;
}

// The legal moves of the lone king in chess.
Squares LegalKingMoves(const Position& p) {
  Squares moves;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const int x = p.UserKing.x + dx;
      const int y = p.UserKing.y + dy;
      if ((dx == 0 && dy == 0) || !OnBoard(x, y)) continue;
      const Square t{static_cast<i16>(x), static_cast<i16>(y)};
      if (t == p.ComputerKing || Adjacent(t, p.ComputerKing)) continue;
      // QueenAttacks gives false for this square, so a capture is settled by whether the
      // computer's king stands next to the queen.
      if (t == p.Queen) {
        if (!Adjacent(t, p.ComputerKing)) moves.insert(t);  // an undefended queen is taken
        continue;
      }
      if (!QueenAttacks(p, t)) moves.insert(t);
    }
  }
  return moves;
}

// The targets that AcceptUserMove accepts; every target within two steps,
// and on or off the board, is tried.
Squares AcceptedMoves(const Position& p) {
  Squares moves;
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) {
      // A fresh copy for each target keeps an accepted move from affecting the next try. The 25
      // targets include the king's own square, which the referee never lists as legal.
      Position copy = p;
      const Square t{static_cast<i16>(p.UserKing.x + dx), static_cast<i16>(p.UserKing.y + dy)};
      if (AcceptUserMove(copy, t)) moves.insert(t);
    }
  }
  return moves;
}

std::string Text(const Squares& moves) {
  std::string text;
  for (Square s : moves) text += Text(s);
  return text.empty() ? "none" : text;
}

struct State {
  Position position;
  // Part of the key because ComputerReply also takes the phase: the same squares in another phase
  // count as a different state.
  Phase phase;
  friend bool operator<(const State& a, const State& b) {
    const auto key = [](const State& s) {
      return std::vector<int>{s.position.UserKing.x, s.position.UserKing.y,
                              s.position.ComputerKing.x, s.position.ComputerKing.y,
                              s.position.Queen.x, s.position.Queen.y,
                              static_cast<int>(s.phase)};
    };
    return key(a) < key(b);
  }
};

// Walks the games depth first, with the user to move in each explored state. The computer gives
// one reply to a move, so the branching comes from the user's choices alone.
class GameTree {
 public:
  // `line` and `seen` describe just the current path. A state reached again by another path is
  // explored anew, but one that recurs within its own path fails, since the user could then repeat
  // the cycle.
  void Explore(const State& state, std::vector<Square>& line, std::set<State>& seen) {
    const Position& p = state.position;
    ASSERT_LE(line.size(), 40u) << Where(line);
    ASSERT_TRUE(seen.insert(state).second) << "position repeats" << Where(line);
    ASSERT_TRUE(IsOnBoard(p.UserKing) && IsOnBoard(p.ComputerKing) && IsOnBoard(p.Queen));
    ASSERT_TRUE(p.UserKing != p.ComputerKing && p.UserKing != p.Queen && p.ComputerKing != p.Queen)
        << "pieces share a square" << Where(line);
    ASSERT_FALSE(Adjacent(p.UserKing, p.ComputerKing)) << "kings touch" << Where(line);

    const Squares accepted = AcceptedMoves(p);
    const Squares legal = LegalKingMoves(p);
    ASSERT_EQ(Text(accepted), Text(legal)) << "accepted vs legal" << Where(line);
    ASSERT_FALSE(accepted.empty()) << "the user cannot move before the mate" << Where(line);

    for (Square move : accepted) {
      State next = state;
      ASSERT_TRUE(AcceptUserMove(next.position, move));
      ComputerReply(next.position, next.phase);
      line.push_back(move);
      if (next.phase == Phase::MateGiven) {
        CheckMate(next.position, line);
      } else {
        Explore(next, line, seen);
      }
      line.pop_back();
      // An ASSERT leaves only the call it is in, so a failure deeper down must be noticed here to
      // stop the whole walk.
      if (::testing::Test::HasFatalFailure()) return;
    }
    seen.erase(state);
  }

  std::size_t lines = 0;
  // Starts above the 40-move limit, so the first mate found replaces it.
  std::size_t shortest = 1000;
  std::size_t longest = 0;

 private:
  // EXPECT rather than ASSERT lets the walk go on to other lines after a bad mate.
  void CheckMate(const Position& p, const std::vector<Square>& line) {
    ++lines;
    shortest = std::min(shortest, line.size());
    longest = std::max(longest, line.size());
    EXPECT_EQ(p.Queen, (Square{2, 2})) << Where(line);
    EXPECT_EQ(p.ComputerKing, (Square{3, 3})) << Where(line);
    EXPECT_TRUE(p.UserKing == (Square{1, 1}) || p.UserKing == (Square{2, 1})) << Where(line);
    EXPECT_TRUE(QueenAttacks(p, p.UserKing)) << "no check" << Where(line);
    // Without the check tested above, having no legal move would be stalemate. With the king on
    // (1,1), the queen on (2,2) covers (1,2) and (2,1) and is herself guarded from (3,3).
    EXPECT_TRUE(LegalKingMoves(p).empty()) << "not mate" << Where(line);
    EXPECT_GE(line.size(), 7u) << Where(line);
    EXPECT_LE(line.size(), 12u) << Where(line);
  }

  static std::string Where(const std::vector<Square>& line) {
    std::ostringstream out;
    out << " after the user moves";
    for (Square s : line) out << " " << Text(s);
    return out.str();
  }
};

TEST(GameTree, EveryLineEndsInMateWithOnlyLegalMoves) {
  // The computer moves first, so the walk begins with the user to move.
  Position start = kOpeningPosition;
  OpeningMove(start);
  GameTree tree;
  std::vector<Square> line;
  std::set<State> seen;
  tree.Explore({start, Phase::Drive}, line, seen);
  EXPECT_GT(tree.lines, 0u);
  RecordProperty("lines", static_cast<int>(tree.lines));
  RecordProperty("shortest", static_cast<int>(tree.shortest));
  RecordProperty("longest", static_cast<int>(tree.longest));
  std::printf("%zu lines, %zu to %zu user moves\n", tree.lines, tree.shortest, tree.longest);
}

}  // namespace
}  // namespace etudes::queenmate
