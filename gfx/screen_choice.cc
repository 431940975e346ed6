/*
 * Turns the user's choice of screen into a ScreenOpener and installs it as the program's run
 * begins. Choosing opens nothing: the openers are closures that try their backend when they are
 * called with a canvas. graphics_program_entry keeps the real program in a global and hands
 * program_entry a wrapper, which sets up the screens and then calls that program.
 */
#include "gfx/screen_choice.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "gfx/canvas.h"

namespace etudes::gfx {

namespace {

// The environment that every graphics program reads, the last section of its
// usage text.
constexpr std::string_view kGraphicsUsageMore =
    "  130    Ctrl-C, or the window closed\n"
    "\n"
    "Environment:\n"
    "  ETUDES_SCREEN     window, terminal or offscreen: where the graphics screen\n"
    "                    is shown (default: a window when a display is reachable,\n"
    "                    else the terminal, else memory only); sixel, kitty, iterm\n"
    "                    or cells: the terminal, shown that way\n"
    "  ETUDES_SNAPSHOTS  a directory that receives the screen as numbered PNG files\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display a window opens on\n"
    "  TERM, COLORTERM   what the terminal can show when the screen is drawn there\n";

// An unset variable and an empty one both come back as "", so an empty ETUDES_SCREEN also means
// the default order.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::unique_ptr<Screen> open_by_default(const Canvas& canvas, const std::string& title) {
  if (display_configured()) {
    // Opened without explain_failure, so a failed window stays silent and the terminal is tried
    // next.
    if (auto window = open_window_screen(canvas, title)) return window;
  }
  if (auto terminal = open_terminal_screen(canvas, TerminalChoice::kBest)) return terminal;
  return open_offscreen();
}

ScreenOpener terminal_opener(TerminalChoice choice) {
  return [choice](const Canvas& canvas) { return open_terminal_screen(canvas, choice); };
}

}  // namespace

// Names must match exactly; "Window" falls through to the last line, whose opener gives null
// rather than the default screen. The title is moved into the closure because the opener runs
// after this call has returned, while `name` is read only during it.
ScreenOpener screen_opener_named(std::string_view name, std::string title) {
  if (name.empty()) {
    return [title = std::move(title)](const Canvas& canvas) { return open_by_default(canvas, title); };
  }
  if (name == "window") {
    // Asked for by name: a window that cannot start says why.
    return [title = std::move(title)](const Canvas& canvas) { return open_window_screen(canvas, title, true); };
  }
  if (name == "terminal") return terminal_opener(TerminalChoice::kBest);
  if (name == "sixel") return terminal_opener(TerminalChoice::kSixel);
  if (name == "kitty") return terminal_opener(TerminalChoice::kKitty);
  if (name == "iterm") return terminal_opener(TerminalChoice::kIterm);
  if (name == "cells") return terminal_opener(TerminalChoice::kCells);
  if (name == "offscreen") return [](const Canvas&) { return open_offscreen(); };
  return [](const Canvas&) { return std::unique_ptr<Screen>(); };  // no such screen can start
}

ScreenSetup screen_setup_from_environment() {
  return {.open = screen_opener_named(environment("ETUDES_SCREEN"), program_invocation_short_name),
          .snapshot_dir = environment("ETUDES_SNAPSHOTS")};
}

namespace {

// run_with_screens takes only an Io, so the program to run reaches it through this global. It
// holds one program at a time and must be set before program_entry is called.
ProgramMain g_graphics_program = nullptr;

// The program with its screen setup made first, inside the run, where a
// refused memory request is the run-time error stop like any other.
int run_with_screens(Io& io) {
  use_screens(screen_setup_from_environment());
  return g_graphics_program(io);
}

}  // namespace

int graphics_program_entry(ProgramMain program, const Usage& usage, int argc, char** argv, ConsoleKind kind) {
  Usage with_screen = usage;
  // Changes the copy only, and replaces whatever `more` text the caller's usage had.
  with_screen.more = kGraphicsUsageMore;
  g_graphics_program = program;
  return program_entry(run_with_screens, with_screen, argc, argv, kind);
}

}  // namespace etudes::gfx
