// Where the graphics screen is shown: a window, the terminal, or nowhere
// (memory only). A screen shows the canvas it was opened on and serves its
// own events; the graphics services (graph.h) decide when, and which screen
// is opened is decided outside them: the program's start-up (screen_choice.h)
// or a test hands them a ScreenOpener.
//
// A backend depends on the canvas and this interface only; it reports what
// happened (a closed window) and leaves it to the graphics services to end
// the run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace etudes::gfx {

class Canvas;

class Screen {
 public:
  virtual ~Screen() = default;
  // "window", "terminal", "offscreen", ...
  virtual std::string_view kind() const = 0;
  // Whether anyone sees the picture, so that presenting while drawing is
  // worth its time.
  virtual bool visible() const = 0;
  // Shows the current picture.
  virtual void present() = 0;
  // Serves pending events without blocking (repaints, resizes) and appends
  // the keys typed into the screen as raw terminal bytes. False when the
  // user closed the window: the run is to end.
  virtual bool pump(std::string* keys) = 0;
};

// Opens a screen that shows `canvas` (which outlives the screen); null when
// that screen cannot start.
using ScreenOpener = std::function<std::unique_ptr<Screen>(const Canvas& canvas)>;

// What the graphics services are handed before the first InitGraph: the
// opener InitGraph uses (none: InitGraph fails), and the directory that
// receives the snapshots ("" for none).
struct ScreenSetup {
  ScreenOpener open;
  std::string snapshot_dir;
};
// Replaces the setup; it applies from the next InitGraph that opens a screen.
void use_screens(ScreenSetup setup);

// The backends. Each returns null when it cannot start.
// A window that cannot start says nothing, or with `explain_failure` (a
// window was asked for) tells why on standard error, in a line that begins
// with `title`.
std::unique_ptr<Screen> open_window_screen(const Canvas& canvas, const std::string& title,
                                           bool explain_failure = false);
std::unique_ptr<Screen> open_offscreen();

// How the terminal shows the picture: the best it can (asked once a run), or
// one forced.
enum class TerminalChoice { kBest, kSixel, kKitty, kIterm, kCells };
// The terminal screen needs the canvas for the texts beside the pixels. Null
// when standard output is no terminal or one that takes no control
// sequences (TERM unset or dumb).
std::unique_ptr<Screen> open_terminal_screen(const Canvas& canvas, TerminalChoice choice);

// Whether a display for a window might be reachable (its environment is set).
bool display_configured();

}  // namespace etudes::gfx
