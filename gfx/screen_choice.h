// Where a graphics program shows its screen, as its user chose it: read from
// the environment once, where the program starts, and handed to the graphics
// services (screen.h, use_screens).
//
// ETUDES_SCREEN names a screen: window, terminal (the best picture the
// terminal takes), sixel, kitty, iterm, cells (that way of drawing in the
// terminal) or offscreen. A named screen that cannot start, or a name that is
// none of these, makes InitGraph fail. Unset or empty: a window when a
// display is reachable, else the terminal when standard output is one that
// takes control sequences (TERM set and not dumb), else memory only.
// ETUDES_SNAPSHOTS names the snapshot directory.
#pragma once

#include <string>
#include <string_view>

#include "common/program.h"
#include "gfx/screen.h"

namespace etudes::gfx {

// The opener for the choice `name` ("" for the default order) with `title`
// as the window's title.
ScreenOpener screen_opener_named(std::string_view name, std::string title);

// The setup from ETUDES_SCREEN and ETUDES_SNAPSHOTS, with the executable's
// name as the window's title.
ScreenSetup screen_setup_from_environment();

// program_entry (common/program.h) for a program that draws: the screen
// setup from the environment made as the run begins, and the screen's
// environment added to the usage text. Nothing is allocated before the run,
// so that a refused memory request is the run-time error stop from the
// start.
int graphics_program_entry(ProgramMain program, const Usage& usage, int argc, char** argv,
                           ConsoleKind kind = ConsoleKind::kPlain);

}  // namespace etudes::gfx
