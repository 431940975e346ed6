// The rules of the queen endgame: the squares, the three pieces, the
// predicates on squares that the computer's strategy and the check of the
// user's moves rest on, the confinement measure that drives the queen, and the
// acceptance test of a user move. Everything here is a pure function of the
// position, except that an accepted user move moves the user's king.
//
// The board holds the squares with 1 <= x <= 8 and 1 <= y <= 8; column 1 is
// the leftmost column on the screen and row 1 the top row. Only the target of
// AcceptUserMove may lie off the board; every other square argument is a
// board square.
#pragma once

#include "common/int16.h"

namespace etudes::queenmate {

constexpr i16 kBoardSize = 8;

struct Square {
  i16 x = 0;  // column
  i16 y = 0;  // row
  friend bool operator==(Square, Square) = default;
};

// The three pieces: the user's lone king against the computer's king and
// queen.
struct Position {
  Square UserKing;
  Square ComputerKing;
  Square Queen;
  friend bool operator==(const Position&, const Position&) = default;
};

// The position the game starts from.
constexpr Position kOpeningPosition{
    .UserKing = {3, 3}, .ComputerKing = {7, 7}, .Queen = {1, 8}};

bool IsOnBoard(Square s);

// At most one step apart in column and in row; a square is near itself.
bool IsNear(Square a, Square b);
// The larger of the column and the row distance.
i16 ChebyshevDistance(Square a, Square b);
// A knight's move apart: 1 and 2, or 2 and 1.
bool KnightApart(Square a, Square b);
// v lies strictly between p and q, whichever is smaller; false when p = q.
bool IsStrictlyBetween(i16 p, i16 v, i16 q);
// king = to, or the king stands strictly inside the diagonal segment from
// `from` to `to`.
bool KingBlocksDiagonal(Square from, Square king, Square to);

// Whether the queen on `from` may go to `to`: they share a column, a row or a
// diagonal (a square shares a line with itself), no king blocks the diagonal,
// `to` is no king's square and not next to the user's king. A king in a row
// or a column does not block.
bool QueenReaches(const Position& position, Square from, Square to);

// A queen on s would have its column strictly between the two kings' columns,
// or its row strictly between their rows.
bool SeparatesKings(const Position& position, Square s);

// The number of squares, columns x rows, of the part of the board that the
// queen's column and row on q leave on the side of the king on k (a direction
// the king shares with the queen counts the whole 8). q and k differ; the
// value lies in 1..56.
i16 ConfinementArea(Square q, Square k);

// Checks the user's move to `target`: one step at most, on the board, not next
// to the computer's king or the queen, not the king's own square, and not a
// square the queen reaches (with the user's king still on its old square).
// When accepted, the user's king moves there and the result is true;
// otherwise the position is unchanged.
bool AcceptUserMove(Position& position, Square target);

}  // namespace etudes::queenmate
