#include "queenmate/strategy.h"

namespace etudes::queenmate {

namespace {

// Calls visit(s) for every square of the board in scan order: columns 1 to 8
// in the outer loop, rows 1 to 8 in the inner loop.
template <typename Visit>
void BoardScan(Visit visit) {
  for (i16 x = 1; x <= kBoardSize; ++x) {
    for (i16 y = 1; y <= kBoardSize; ++y) visit(Square{x, y});
  }
}

// The queen only shuts the king in this far; below it the kings take over.
constexpr i16 kFinalArea = 3;

// The squares of the end of the game for the corner the user's king is in.
struct Corner {
  Square king_target;
  Square mating_square;
};

Corner CornerOf(Square user_king) {
  const bool left = user_king.x <= 2;
  const bool right = user_king.x >= 7;
  const bool top = user_king.y <= 2;
  const bool bottom = user_king.y >= 7;
  if (left && top) return {{3, 3}, {2, 2}};
  if (left && bottom) return {{3, 6}, {2, 7}};
  if (right && top) return {{6, 3}, {7, 2}};
  return {{6, 6}, {7, 7}};
}

// Every qualifying square is written to the queen at once, so each later
// square is tested for reach from the square written last; the queen ends on
// the last one. This chaining is what keeps the drive going to the mate.
void ConfiningMove(Position& position) {
  BoardScan([&](Square s) {
    if (!QueenReaches(position, position.Queen, s)) return;
    if (KnightApart(s, position.UserKing) || ConfinementArea(s, position.UserKing) == kFinalArea) {
      position.Queen = s;
    }
  });
}

}  // namespace

void OpeningMove(Position& position) {
  bool moved = false;
  BoardScan([&](Square s) {
    if (moved) return;
    if (QueenReaches(position, position.Queen, s) && SeparatesKings(position, s)) {
      position.Queen = s;
      moved = true;
    }
  });
}

void ComputerReply(Position& position, Phase& phase) {
  if (ConfinementArea(position.Queen, position.UserKing) <= kFinalArea) {
    FinalPattern(position, phase);
  } else {
    ConfiningMove(position);
  }
}

void FinalPattern(Position& position, Phase& phase) {
  const Corner corner = CornerOf(position.UserKing);
  if (phase == Phase::KingInPlace) {
    position.Queen = corner.mating_square;
    phase = Phase::MateGiven;
  } else {
    KingApproach(position, phase, corner.king_target);
  }
}

void KingApproach(Position& position, Phase& phase, Square t) {
  const Square king = position.ComputerKing;
  if (IsNear(king, t)) {
    position.ComputerKing = t;
    phase = Phase::KingInPlace;
    return;
  }
  const i16 distance = ChebyshevDistance(king, t);
  Square step = king;  // no qualifying square: the king stays
  BoardScan([&](Square s) {
    if (IsNear(king, s) && s != king && !IsNear(s, position.UserKing) && s != position.Queen &&
        ChebyshevDistance(s, t) < distance) {
      step = s;
    }
  });
  position.ComputerKing = step;
}

}  // namespace etudes::queenmate
