// The window screen: the picture in a resizable window, centred on black,
// scaled by the largest whole factor that fits (sharp pixels), or in a
// window smaller than the picture shrunk by area averaging, so that thin
// lines and the dots of small text stay visible. The window is made once
// per process and hidden between CloseGraph and the next InitGraph, so it
// comes back where the user left it.
//
// Only the video drivers that show a window to a person are used: x11 where
// DISPLAY is set, then wayland where WAYLAND_DISPLAY is set; SDL's own
// fallbacks ("offscreen", "dummy") would take an unreachable display for a
// window nobody sees. The window library is loaded when the first window is
// about to open, and what it writes to standard error while it starts is
// kept from the user's terminal; it is shown only to explain why a window
// that was asked for could not start.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866.h"
#include "gfx/area_scale.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "gfx/sdl_library.h"

namespace etudes::gfx {

namespace {

constexpr int kWidth = Canvas::kWidth;
constexpr int kHeight = Canvas::kHeight;

// Room kept free of the desktop's height for the window's title bar.
constexpr int kDecorationAllowance = 40;

// The video drivers tried, in order, each with the variable that names its
// display.
struct VideoDriver {
  const char* name;
  const char* display_variable;
};
constexpr VideoDriver kVideoDrivers[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};

bool variable_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

const SdlApi* sdl = nullptr;  // set once the library is loaded

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the picture at its own size
  SDL_Texture* shrunk = nullptr;   // the picture shrunk to shrunk_w x shrunk_h
  int shrunk_w = 0;
  int shrunk_h = 0;
};

Window g_window;  // made on the first open, kept for the process

// Keeps what is written to standard error (file descriptor 2, where the
// display libraries print) in a memory file while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    file_ = ::memfd_create("window-diagnostics", MFD_CLOEXEC);
    if (file_ < 0) return;
    saved_ = ::dup(2);
    if (saved_ < 0 || ::dup2(file_, 2) < 0) {
      if (saved_ >= 0) ::close(saved_);
      ::close(file_);
      file_ = saved_ = -1;
    }
  }
  ~StderrCapture() {
    release();
    if (file_ >= 0) ::close(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was written meanwhile.
  std::string release() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, 2);
      ::close(saved_);
      saved_ = -1;
    }
    std::string text;
    if (file_ < 0) return text;
    char buf[1024];
    ssize_t n;
    for (off_t at = 0; (n = ::pread(file_, buf, sizeof buf, at)) > 0 && text.size() < 4096; at += n) {
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  int file_ = -1;
  int saved_ = -1;
};

// The drivers in the order they are tried: kVideoDrivers, with the one
// that SDL_VIDEODRIVER names first when it names one of them. Any other
// driver it names is passed over.
std::vector<VideoDriver> drivers_to_try() {
  std::vector<VideoDriver> order(std::begin(kVideoDrivers), std::end(kVideoDrivers));
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted != nullptr) {
    std::stable_partition(order.begin(), order.end(),
                          [&](const VideoDriver& d) { return std::string_view(d.name) == wanted; });
  }
  return order;
}

// Starts SDL's video with the first driver to try whose display is set and
// answers. On failure `why` tells what each one said.
bool start_video(std::string* why) {
  if (sdl->SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // The terminal's signals stay with the program (they undo its terminal
  // changes and end it), and scaling picks whole pixels.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  sdl->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  for (const VideoDriver& driver : drivers_to_try()) {
    if (!variable_set(driver.display_variable)) continue;
    // Above SDL_VIDEODRIVER, so that SDL tries this driver and no other.
    sdl->SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.name, SDL_HINT_OVERRIDE);
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    *why += std::string(why->empty() ? "" : "; ") + driver.name + " on " + driver.display_variable + "=" +
            std::getenv(driver.display_variable) + ": " + sdl->SDL_GetError();
  }
  if (why->empty()) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

int initial_scale() {
  SDL_Rect usable;
  if (sdl->SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = std::min(usable.w / kWidth, (usable.h - kDecorationAllowance) / kHeight);
  return std::max(scale, 1);
}

bool make_window(const std::string& title, std::string* why) {
  int scale = initial_scale();
  Window w;
  w.window = sdl->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (w.window == nullptr) {
    *why = sdl->SDL_GetError();
    return false;
  }
  w.renderer = sdl->SDL_CreateRenderer(w.window, -1, 0);
  if (w.renderer == nullptr) w.renderer = sdl->SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (w.renderer != nullptr) {
    w.texture = sdl->SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       kWidth, kHeight);
  }
  if (w.texture == nullptr) {
    *why = sdl->SDL_GetError();
    if (w.renderer != nullptr) sdl->SDL_DestroyRenderer(w.renderer);
    sdl->SDL_DestroyWindow(w.window);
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
  int pw = kWidth * static_cast<int>(fit);
  int ph = kHeight * static_cast<int>(fit);
  if (fit < 1) {
    pw = std::clamp(static_cast<int>(kWidth * fit), 1, kWidth);
    ph = std::clamp(static_cast<int>(kHeight * fit), 1, kHeight);
  }
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// Copies pixels of `width` per row into a streaming texture.
void fill_texture(SDL_Texture* texture, const std::uint32_t* pixels, int width, int height) {
  void* target = nullptr;
  int pitch = 0;
  if (sdl->SDL_LockTexture(texture, nullptr, &target, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels + static_cast<std::size_t>(y) * width, width,
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) + y * pitch));
  }
  sdl->SDL_UnlockTexture(texture);
}

// The texture for the picture shrunk to w x h, made anew when the size
// changes; null when it cannot be made.
SDL_Texture* shrunk_texture(int w, int h) {
  if (g_window.shrunk != nullptr && g_window.shrunk_w == w && g_window.shrunk_h == h) return g_window.shrunk;
  if (g_window.shrunk != nullptr) sdl->SDL_DestroyTexture(g_window.shrunk);
  g_window.shrunk = sdl->SDL_CreateTexture(g_window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, w, h);
  g_window.shrunk_w = w;
  g_window.shrunk_h = h;
  return g_window.shrunk;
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
  explicit WindowScreen(const Canvas& canvas)
      : pixels_(canvas.pixels()), argb_picture_(static_cast<std::size_t>(kWidth) * kHeight) {
    for (int i = 0; i < 16; ++i) argb_[static_cast<std::size_t>(i)] = 0xFF000000u | kPalette[static_cast<std::size_t>(i)];
  }
  ~WindowScreen() override {
    sdl->SDL_HideWindow(g_window.window);
    sdl->SDL_PumpEvents();
  }

  std::string_view kind() const override { return "window"; }
  bool visible() const override { return true; }

  void present() override {
    for (std::size_t i = 0; i < argb_picture_.size(); ++i) argb_picture_[i] = argb_[pixels_[i] & 15];
    int w = kWidth;
    int h = kHeight;
    sdl->SDL_GetRendererOutputSize(g_window.renderer, &w, &h);
    SDL_Rect dest = picture_rect(w, h);
    SDL_Texture* texture = g_window.texture;
    if (dest.w < kWidth || dest.h < kHeight) {
      SDL_Texture* shrunk = shrunk_texture(dest.w, dest.h);
      if (shrunk != nullptr) {
        shrunk_.resize(static_cast<std::size_t>(dest.w) * dest.h);
        shrink_by_area(argb_picture_.data(), kWidth, kHeight, shrunk_.data(), dest.w, dest.h);
        fill_texture(shrunk, shrunk_.data(), dest.w, dest.h);
        texture = shrunk;
      }
    }
    if (texture == g_window.texture) fill_texture(texture, argb_picture_.data(), kWidth, kHeight);
    sdl->SDL_SetRenderDrawColor(g_window.renderer, 0, 0, 0, 255);
    sdl->SDL_RenderClear(g_window.renderer);
    sdl->SDL_RenderCopy(g_window.renderer, texture, nullptr, &dest);
    sdl->SDL_RenderPresent(g_window.renderer);
  }

  bool pump(std::string* keys) override {
    SDL_Event event;
    bool repaint = false;
    while (sdl->SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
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
    return true;
  }

 private:
  const std::uint8_t* pixels_;
  std::array<std::uint32_t, 16> argb_{};
  std::vector<std::uint32_t> argb_picture_;
  std::vector<std::uint32_t> shrunk_;
  cp866::Utf8Decoder decoder_;
};

// Loads the library, starts the video and makes the window, with standard
// error captured; false with the reason and the libraries' own words.
bool start_window(const std::string& title, std::string* why, std::string* diagnostics) {
  StderrCapture capture;
  bool started = false;
  if (sdl == nullptr) sdl = load_sdl();
  if (sdl == nullptr) {
    *why = sdl_load_error();
  } else if (start_video(why)) {
    started = g_window.window != nullptr || make_window(title, why);
  }
  *diagnostics = capture.release();
  return started;
}

}  // namespace

bool display_configured() {
  for (const VideoDriver& driver : kVideoDrivers) {
    if (variable_set(driver.display_variable)) return true;
  }
  return false;
}

std::unique_ptr<Screen> open_window_screen(const Canvas& canvas, const std::string& title,
                                           bool explain_failure) {
  std::string why;
  std::string diagnostics;
  if (!start_window(title, &why, &diagnostics)) {
    if (explain_failure) {
      std::fprintf(stderr, "%s: no window: %s\n", title.c_str(), why.c_str());
      std::fputs(diagnostics.c_str(), stderr);
    }
    return nullptr;
  }
  sdl->SDL_SetWindowTitle(g_window.window, title.c_str());
  sdl->SDL_ShowWindow(g_window.window);
  sdl->SDL_RaiseWindow(g_window.window);
  sdl->SDL_StartTextInput();
  // Keys typed while the window was hidden do not belong to this screen.
  sdl->SDL_PumpEvents();
  sdl->SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  return std::make_unique<WindowScreen>(canvas);
}

}  // namespace etudes::gfx
