// The computer's side of the queen endgame: its opening queen move, its reply
// to every accepted user move, and the game phase that tells the game loop
// when the game is over.
//
// The queen keeps a knight's move away from the user's king (or on a square
// that leaves the king three squares) and so shrinks the rectangle the king
// is shut in; once the king is shut into at most three squares, the
// computer's king walks to a fixed square next to that corner, and the queen
// then mates on a fixed square. Every choice comes from a board scan in one
// fixed order (columns 1 to 8 outside, rows 1 to 8 inside) with a fixed
// tie-break, so a position always gets the same reply.
#pragma once

#include "common/int16.h"
#include "queenmate/rules.h"

namespace etudes::queenmate {

// Goes from Drive to KingInPlace to MateGiven, never back.
enum class Phase : i16 {
  Drive = 0,        // the queen confines the king; then the computer's king walks
  KingInPlace = 1,  // the computer's king is on its target; the next reply mates
  MateGiven = 2,    // the mating move is made; the game is over
};

// The computer's first move, made once before the user's first move: the
// queen goes to the first square in scan order that it reaches and that
// separates the kings; it stays when there is none.
void OpeningMove(Position& position);

// The reply to an accepted user move: with the king shut into three squares
// or fewer, FinalPattern; otherwise the queen's confining move. Moves the
// queen or the computer's king, never both; may advance the phase.
void ComputerReply(Position& position, Phase& phase);

// The end of the game, by the corner the user's king is in: the mating queen
// move once the computer's king is in place, else a step of that king toward
// its target square next to the corner.
void FinalPattern(Position& position, Phase& phase);

// One step of the computer's king toward t: onto t when it is next to it (the
// phase becomes KingInPlace), else onto the last square in scan order that is
// one step closer and free of the other pieces and the user's king's reach.
// When there is no such square, the king stays.
void KingApproach(Position& position, Phase& phase, Square t);

}  // namespace etudes::queenmate
