// The window screen: the picture in a resizable window, scaled by the largest
// whole factor that fits (a smaller window shrinks it), centred on black, with
// sharp pixels. The window is made once per process and hidden between
// CloseGraph and the next InitGraph, so it comes back where the user left it.
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>

#include "common/cp866.h"
#include "common/stop.h"
#include "gfx/graph.h"
#include "gfx/palette.h"
#include "gfx/screen.h"

namespace etudes::gfx {

namespace {

// Room kept free of the desktop's height for the window's title bar.
constexpr int kDecorationAllowance = 40;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

Window g_window;  // made on the first open, kept for the process

bool start_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // The terminal's signals stay with the program (they undo its terminal
  // changes and end it), and scaling picks whole pixels.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

int initial_scale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = std::min(usable.w / kWidth, (usable.h - kDecorationAllowance) / kHeight);
  return std::max(scale, 1);
}

bool make_window(const std::string& title) {
  int scale = initial_scale();
  Window w;
  w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (w.window == nullptr) return false;
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (w.renderer != nullptr) {
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kWidth, kHeight);
  }
  if (w.texture == nullptr) {
    if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    return false;
  }
  g_window = w;
  return true;
}

// Where the picture goes in a window of w x h pixels: the largest whole
// scale that fits, or, in a window smaller than the picture, the largest
// fraction; aspect kept, centred.
SDL_Rect picture_rect(int w, int h) {
  double fit = std::min(static_cast<double>(w) / kWidth, static_cast<double>(h) / kHeight);
  double scale = fit >= 1 ? static_cast<int>(fit) : fit;
  int pw = std::max(1, static_cast<int>(kWidth * scale));
  int ph = std::max(1, static_cast<int>(kHeight * scale));
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// The key's byte as a raw terminal sends it, or -1 for keys that the text
// events bring (printable characters) or that have no byte.
int control_byte(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return '\r';
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_ESCAPE:
      return 27;
    default:
      break;
  }
  if ((key.keysym.mod & KMOD_CTRL) != 0 && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z) {
    return key.keysym.sym - SDLK_a + 1;
  }
  return -1;
}

class WindowScreen : public Screen {
 public:
  explicit WindowScreen(const std::uint8_t* pixels) : pixels_(pixels) {
    for (int i = 0; i < 16; ++i) argb_[static_cast<std::size_t>(i)] = 0xFF000000u | kPalette[static_cast<std::size_t>(i)];
  }
  ~WindowScreen() override {
    SDL_HideWindow(g_window.window);
    SDL_PumpEvents();
  }

  std::string_view kind() const override { return "window"; }
  bool visible() const override { return true; }

  void present() override {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g_window.texture, nullptr, &target, &pitch) == 0) {
      for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) + y * pitch);
        const std::uint8_t* src = pixels_ + y * kWidth;
        for (int x = 0; x < kWidth; ++x) row[x] = argb_[src[x] & 15];
      }
      SDL_UnlockTexture(g_window.texture);
    }
    int w = kWidth;
    int h = kHeight;
    SDL_GetRendererOutputSize(g_window.renderer, &w, &h);
    SDL_Rect dest = picture_rect(w, h);
    SDL_SetRenderDrawColor(g_window.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_window.renderer);
    SDL_RenderCopy(g_window.renderer, g_window.texture, nullptr, &dest);
    SDL_RenderPresent(g_window.renderer);
  }

  void pump(std::string* keys) override {
    SDL_Event event;
    bool repaint = false;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          throw ProgramStop{kWindowClosedExitCode};
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramStop{kWindowClosedExitCode};
          repaint = true;  // exposed, resized, shown, restored, ...
          break;
        case SDL_TEXTINPUT:
          decoder_.decode(event.text.text, keys);
          break;
        case SDL_KEYDOWN: {
          int byte = control_byte(event.key);
          if (byte >= 0) keys->push_back(static_cast<char>(byte));
          break;
        }
        default:
          break;
      }
    }
    if (repaint) present();
  }

 private:
  const std::uint8_t* pixels_;
  std::array<std::uint32_t, 16> argb_{};
  cp866::Utf8Decoder decoder_;
};

}  // namespace

bool display_configured() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::unique_ptr<Screen> open_window_screen(const std::uint8_t* pixels, const std::string& title) {
  if (!display_configured() || !start_video()) return nullptr;
  if (g_window.window == nullptr && !make_window(title)) return nullptr;
  SDL_SetWindowTitle(g_window.window, title.c_str());
  SDL_ShowWindow(g_window.window);
  SDL_RaiseWindow(g_window.window);
  SDL_StartTextInput();
  // Keys typed while the window was hidden do not belong to this screen.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  return std::make_unique<WindowScreen>(pixels);
}

}  // namespace etudes::gfx
