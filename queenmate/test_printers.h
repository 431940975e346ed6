// How test failures show squares and positions: "(x,y)" rather than bytes.
#pragma once

#include <ostream>

#include "queenmate/rules.h"

namespace etudes::queenmate {

inline void PrintTo(Square s, std::ostream* out) { *out << "(" << s.x << "," << s.y << ")"; }

inline void PrintTo(const Position& p, std::ostream* out) {
  *out << "user's king ";
  PrintTo(p.UserKing, out);
  *out << ", computer's king ";
  PrintTo(p.ComputerKing, out);
  *out << ", queen ";
  PrintTo(p.Queen, out);
}

}  // namespace etudes::queenmate
