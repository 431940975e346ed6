// The console of a program that runs on the web page: its output goes to the
// page's terminal, its input comes from the keys typed there (or on the
// graphics canvas). Built only for the web.
//
// The page's terminal speaks UTF-8: code page 866 is shown as UTF-8 and typed
// UTF-8 comes back as code page 866. Typed keys are decoded as a terminal's
// in raw mode (terminal.h: key sequences of arrows and function keys are
// dropped, a lone ESC is Esc) and edited here (line_editor.h); every line the
// program reads reaches it as the line and CR LF. Ctrl-C ends the run with
// exit code 130.
//
// The plain console echoes every edited key. The screen console echoes only
// while no graphics screen is open, clears the screen and places the cursor
// with ANSI sequences (positions outside 80 x 25 are ignored).
//
// A wait for a key gives the page's event loop its turn (the program is
// suspended until keys arrive); KeyPressed waits a few milliseconds when no
// key is there, so that a polling loop does not spin.
#pragma once

#include <memory>

#include "common/process_console.h"

namespace etudes {

std::unique_ptr<Console> make_web_console(ConsoleKind kind);

}  // namespace etudes
