// The screen console: the console of the programs that clear the screen, put
// the cursor and edit typed lines themselves. On a terminal it runs the
// terminal in raw mode with its own line editing; otherwise it reads
// redirected lines (ending at CR, LF or CR LF) without echo.
#pragma once

#include <memory>

#include "common/console.h"

namespace etudes {

std::unique_ptr<Console> make_screen_console();

}  // namespace etudes
