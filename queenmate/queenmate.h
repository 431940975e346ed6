// queenmate: a king-and-queen endgame against the user's lone king. The board
// is drawn on the graphics screen and shown until the user presses Enter; the
// screen is then closed and the user's king move is asked for on the console
// ("Ваш ход (x y)?", column then row), checked, and answered by the computer,
// until the mating position has been shown.
//
// Console and screen take turns, never both at once. The opening position is
// shown first; after Enter the computer's opening move is shown at once, and
// only after a second Enter is the first move asked. A refused move writes
// "Error!" and asks again.
//
// Exit codes: 0 when the game is over; kExitGraphicsError when the
// graphics screen cannot be opened ("Graphics error!"); kExitInputEnded
// when the console input ends before the game is over (every read would give
// the refused move (0, 0) for ever); a console read failure or a typed token
// that is not a number (106) is the run-time error stop.
#pragma once

#include <string_view>

#include "common/program.h"

namespace etudes::queenmate {

// "Ваш ход (x y)?"
constexpr std::string_view kPrompt = "\x82\xA0\xE8 \xE5\xAE\xA4 (x y)?";
constexpr std::string_view kRefused = "Error!";
constexpr std::string_view kGraphicsError = "Graphics error!";
constexpr std::string_view kInputEnded = "Input ended before the game was over.";

constexpr int kExitGraphicsError = 1;
constexpr int kExitInputEnded = 2;

int run(Io& io);

}  // namespace etudes::queenmate
