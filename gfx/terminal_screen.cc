// The terminal screen: the picture in the terminal's alternate screen, two
// pixels per character cell with the upper half block in 24-bit colour,
// shrunk (each cell the average of the pixels it covers) to fit the terminal
// and drawn again when the terminal is resized. While it is shown the cursor
// is hidden and typed keys are not echoed, so they do not scribble over the
// picture; every way out puts the terminal back.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/restore.h"
#include "gfx/graph.h"
#include "gfx/palette.h"
#include "gfx/screen.h"

namespace etudes::gfx {

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char kLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char kClearText[] = "\x1b[H\x1b[2J";
constexpr char kUpperHalf[] = "\xe2\x96\x80";  // U+2580 in UTF-8

volatile sig_atomic_t g_resized = 0;
struct sigaction g_old_winch {};
// Whether echo was on at fd 0 when the screen opened (so it is turned on
// again, and only then).
volatile sig_atomic_t g_echo_was_on = 0;

void write_all(const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t done = ::write(1, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing to show it on
    }
    p += done;
    n -= static_cast<std::size_t>(done);
  }
}

void set_echo(bool on) {
  termios t;
  if (::tcgetattr(0, &t) != 0) return;
  if (on) {
    t.c_lflag |= ECHO;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  ::tcsetattr(0, TCSANOW, &t);
}

// Async-signal-safe: runs on every way out and before a stop while the
// screen is shown; gives up rather than wait for a terminal that reads
// nothing.
void restore_terminal() {
  write_to_terminal(1, kLeave, sizeof kLeave - 1);
  if (g_echo_was_on != 0) set_echo(true);
}

// After a stop and continue: back into the alternate screen, and the whole
// picture drawn again by the next pump.
void reenter_terminal() {
  if (g_echo_was_on != 0) set_echo(false);
  write_all(kEnter, sizeof kEnter - 1);
  g_resized = 1;
}

void on_resize(int) { g_resized = 1; }

struct Size {
  int columns = 80;
  int rows = 24;
};

Size terminal_size() {
  Size size;
  winsize ws{};
  if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
  }
  return size;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class TerminalScreen : public Screen {
 public:
  explicit TerminalScreen(const std::uint8_t* pixels) : pixels_(pixels) {
    flush_process_console();
    // Echo goes off before anything is drawn, so no typed key lands on the
    // picture, not even one typed as it first appears.
    termios t;
    g_echo_was_on = ::isatty(0) && ::tcgetattr(0, &t) == 0 && (t.c_lflag & ECHO) != 0;
    if (g_echo_was_on != 0) set_echo(false);
    add_restorer(restore_terminal);
    add_resumer(reenter_terminal);
    write_all(kEnter, sizeof kEnter - 1);
    struct sigaction sa {};
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &sa, &g_old_winch);
  }

  // Closing the screen returns to text mode with the text screen cleared and
  // the cursor at the top left, as a switch back to text mode leaves it.
  ~TerminalScreen() override {
    ::sigaction(SIGWINCH, &g_old_winch, nullptr);
    remove_restorer(restore_terminal);
    remove_resumer(reenter_terminal);
    restore_terminal();
    write_all(kClearText, sizeof kClearText - 1);
    g_echo_was_on = 0;
  }

  std::string_view kind() const override { return "terminal"; }
  bool visible() const override { return true; }

  void present() override {
    Size size = terminal_size();
    std::string frame;
    if (size.columns != size_.columns || size.rows != size_.rows || last_frame_.empty()) {
      frame = "\x1b[0m\x1b[2J";
      size_ = size;
      last_frame_.clear();
    }
    std::string picture = render(size);
    if (picture == last_frame_) return;
    last_frame_ = picture;
    frame += picture;
    write_all(frame.data(), frame.size());
  }

  void pump(std::string*) override {
    if (g_resized != 0) {
      g_resized = 0;
      last_frame_.clear();
      present();
    }
  }

 private:
  // The picture shrunk to w x h cells' pixels (h counts half cells), each the
  // average colour of the screen pixels it covers.
  std::vector<Rgb> shrink(int w, int h) const {
    std::vector<Rgb> out(static_cast<std::size_t>(w) * h);
    for (int oy = 0; oy < h; ++oy) {
      int y0 = oy * kHeight / h;
      int y1 = std::max(y0 + 1, (oy + 1) * kHeight / h);
      for (int ox = 0; ox < w; ++ox) {
        int x0 = ox * kWidth / w;
        int x1 = std::max(x0 + 1, (ox + 1) * kWidth / w);
        int r = 0, g = 0, b = 0;
        for (int y = y0; y < y1; ++y) {
          const std::uint8_t* row = pixels_ + y * kWidth;
          for (int x = x0; x < x1; ++x) {
            std::uint32_t c = kPalette[row[x] & 15];
            r += red_of(c);
            g += green_of(c);
            b += blue_of(c);
          }
        }
        int n = (y1 - y0) * (x1 - x0);
        out[static_cast<std::size_t>(oy * w + ox)] = Rgb{r / n, g / n, b / n};
      }
    }
    return out;
  }

  static void append_colour(std::string* s, const char* kind, const Rgb& c) {
    *s += "\x1b[";
    *s += kind;
    *s += ";2;";
    *s += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b) + 'm';
  }

  std::string render(Size size) const {
    // Character cells are about twice as high as wide, so a half cell is
    // about square.
    double scale = std::min(static_cast<double>(size.columns) / kWidth,
                            2.0 * size.rows / kHeight);
    int w = std::clamp(static_cast<int>(kWidth * scale), 1, size.columns);
    int h = std::clamp(static_cast<int>(kHeight * scale), 1, 2 * size.rows);
    int lines = (h + 1) / 2;
    int left = (size.columns - w) / 2;
    int top = (size.rows - lines) / 2;
    std::vector<Rgb> cells = shrink(w, h);
    std::string out;
    out.reserve(static_cast<std::size_t>(w) * lines * 12);
    for (int line = 0; line < lines; ++line) {
      out += "\x1b[" + std::to_string(top + line + 1) + ';' + std::to_string(left + 1) + 'H';
      Rgb fg{-1, -1, -1};
      Rgb bg{-1, -1, -1};
      for (int x = 0; x < w; ++x) {
        Rgb upper = cells[static_cast<std::size_t>(2 * line * w + x)];
        Rgb lower = 2 * line + 1 < h ? cells[static_cast<std::size_t>((2 * line + 1) * w + x)] : Rgb{};
        if (!(upper == fg)) append_colour(&out, "38", fg = upper);
        if (!(lower == bg)) append_colour(&out, "48", bg = lower);
        out += kUpperHalf;
      }
      out += "\x1b[0m";
    }
    return out;
  }

  const std::uint8_t* pixels_;
  Size size_{0, 0};
  std::string last_frame_;
};

}  // namespace

std::unique_ptr<Screen> open_terminal_screen(const std::uint8_t* pixels) {
  if (::isatty(1) == 0) return nullptr;
  return std::make_unique<TerminalScreen>(pixels);
}

}  // namespace etudes::gfx
