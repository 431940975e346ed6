// The graphics screen on the web page: the picture goes to the page's canvas
// (the page's one "window"); keys typed on the canvas reach the program with
// the keys of the page's terminal (web_console.h), so this screen has none of
// its own to serve. Built only for the web, in place of the window and the
// terminal screens.
#include <emscripten.h>

#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "gfx/png_file.h"
#include "gfx/screen.h"

EM_JS(void, etudes_page_open_screen, (const std::uint32_t* palette, int colours), {
  postMessage({kind : 'screen-open', palette : HEAPU32.slice(palette >> 2, (palette >> 2) + colours)});
});

EM_JS(void, etudes_page_show, (const std::uint8_t* pixels, int size), {
  const frame = HEAPU8.slice(pixels, pixels + size);
  postMessage({kind : 'frame', pixels : frame}, [frame.buffer]);
});

EM_JS(void, etudes_page_close_screen, (), { postMessage({kind : 'screen-close'}); });

namespace etudes::gfx {

namespace {

class CanvasScreen : public Screen {
 public:
  explicit CanvasScreen(const Canvas& canvas) : pixels_(canvas.pixels()) {
    etudes_page_open_screen(kPalette.data(), static_cast<int>(kPalette.size()));
  }
  ~CanvasScreen() override { etudes_page_close_screen(); }

  std::string_view kind() const override { return "canvas"; }
  bool visible() const override { return true; }
  void present() override { etudes_page_show(pixels_, Canvas::kWidth * Canvas::kHeight); }
  bool pump(std::string*) override { return true; }

 private:
  const std::uint8_t* pixels_;
};

}  // namespace

std::unique_ptr<Screen> open_window_screen(const Canvas& canvas, const std::string&, bool) {
  return std::make_unique<CanvasScreen>(canvas);
}

std::unique_ptr<Screen> open_terminal_screen(const Canvas&, TerminalChoice) { return nullptr; }

bool display_configured() { return true; }

// The page sets no ETUDES_SNAPSHOTS, so no snapshot is ever asked for.
bool write_png(const std::string&, const std::uint8_t*, int, int) { return false; }

}  // namespace etudes::gfx
