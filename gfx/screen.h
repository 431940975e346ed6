// Where the graphics screen is shown: a window, the terminal, or nowhere
// (memory only). A screen shows the picture it was opened on and serves its
// own events; graph.cc decides when.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace etudes::gfx {

class Canvas;

class Screen {
 public:
  virtual ~Screen() = default;
  // "window", "terminal" or "offscreen".
  virtual std::string_view kind() const = 0;
  // Whether anyone sees the picture, so that presenting while drawing is
  // worth its time.
  virtual bool visible() const = 0;
  // Shows the current picture.
  virtual void present() = 0;
  // Serves pending events without blocking (repaints, resizes) and appends
  // the keys typed into the screen as raw terminal bytes. Throws ProgramStop
  // when the user closed the window.
  virtual void pump(std::string* keys) = 0;
};

// Each returns null when that screen cannot start. `pixels` is the picture,
// 640 x 480 colour indices, which must outlive the screen. A window that
// cannot start says nothing, or with `explain_failure` (a window was asked
// for) tells why on standard error, in a line that begins with `title`.
std::unique_ptr<Screen> open_window_screen(const std::uint8_t* pixels, const std::string& title,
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
