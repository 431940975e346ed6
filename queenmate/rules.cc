/*
 * Works out the rules from coordinates alone, with no board array. Column and row distances
 * underlie the nearness, line and diagonal tests; the queen's reach combines these, and the check
 * of a typed move ends with that reach. Only an accepted move writes to the position.
 */
#include "queenmate/rules.h"

#include <algorithm>
#include <cstdlib>

namespace etudes::queenmate {

namespace {

// Distances are taken in full width: a typed target may lie anywhere in the
// 16-bit range, and its distance from a board square must not wrap around
// into a small number.
i32 Distance(i16 a, i16 b) { return std::abs(i32{a} - i32{b}); }

bool SharesLine(Square a, Square b) {
  return a.x == b.x || a.y == b.y || Distance(a.x, b.x) == Distance(a.y, b.y);
}

// The number of columns (or rows) on the king's side of the queen's line.
i16 SideLength(i16 queen, i16 king) {
  // The queen's own line is not counted: queen 4 and king 2 leave 4 - 1 = 3, queen 1 and king 3
  // leave 8 - 1 = 7.
  if (king > queen) return sub16(kBoardSize, queen);
  if (king < queen) return sub16(queen, 1);
  return kBoardSize;
}

}  // namespace

bool IsOnBoard(Square s) { return s.x >= 1 && s.x <= kBoardSize && s.y >= 1 && s.y <= kBoardSize; }

bool IsNear(Square a, Square b) { return Distance(a.x, b.x) <= 1 && Distance(a.y, b.y) <= 1; }

i16 ChebyshevDistance(Square a, Square b) {
  return wrap16(std::max(Distance(a.x, b.x), Distance(a.y, b.y)));
}

bool KnightApart(Square a, Square b) {
  const i32 dx = Distance(a.x, b.x);
  const i32 dy = Distance(a.y, b.y);
  return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

bool IsStrictlyBetween(i16 p, i16 v, i16 q) {
  return std::min(p, q) < v && v < std::max(p, q);
}

bool KingBlocksDiagonal(Square from, Square king, Square to) {
  if (king == to) return true;
  // Along a row or column one coordinate is the same at both ends, so nothing lies strictly
  // between and this test is false.
  return IsStrictlyBetween(from.x, king.x, to.x) && IsStrictlyBetween(from.y, king.y, to.y) &&
         Distance(from.x, king.x) == Distance(from.y, king.y) &&
         Distance(to.x, king.x) == Distance(to.y, king.y);
}

bool QueenReaches(const Position& position, Square from, Square to) {
  if (!SharesLine(from, to)) return false;
  if (KingBlocksDiagonal(from, position.ComputerKing, to)) return false;
  if (KingBlocksDiagonal(from, position.UserKing, to)) return false;
  if (IsNear(position.UserKing, to)) return false;
  return true;
}

bool SeparatesKings(const Position& position, Square s) {
  return IsStrictlyBetween(position.ComputerKing.x, s.x, position.UserKing.x) ||
         IsStrictlyBetween(position.ComputerKing.y, s.y, position.UserKing.y);
}

i16 ConfinementArea(Square q, Square k) {
  return mul16(SideLength(q.x, k.x), SideLength(q.y, k.y));
}

bool AcceptUserMove(Position& position, Square target) {
  if (!IsNear(position.UserKing, target)) return false;
  if (!IsOnBoard(target)) return false;
  if (IsNear(target, position.ComputerKing)) return false;
  if (IsNear(target, position.Queen)) return false;
  if (target == position.UserKing) return false;
  // Traced from the target back to the queen: with the king on (3, 3) and the queen on (1, 4),
  // target (3, 2) is 2 columns and 2 rows away, so it is refused.
  if (QueenReaches(position, target, position.Queen)) return false;
  position.UserKing = target;
  return true;
}

}  // namespace etudes::queenmate
