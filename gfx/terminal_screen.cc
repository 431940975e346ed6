// The terminal screen: the picture in the terminal's alternate screen, as an
// image where the terminal shows images (sixel, kitty, iTerm2), else as a
// mosaic of character cells with the program's texts as characters. The
// picture encoder's library is loaded with the first terminal screen; where
// it cannot be, the picture is drawn in half blocks (half_blocks.h), and one
// line on standard error says why. The
// terminal is asked once a run what it can show; the picture is drawn again
// when the terminal is resized. While it is shown the cursor is hidden and
// typed keys are not echoed, so they do not scribble over the picture; every
// way out puts the terminal back.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/charset.h"
#include "common/process_console.h"
#include "common/input_wait.h"
#include "common/restore.h"
#include "common/terminal.h"
#include "common/terminal_caps.h"
#include "gfx/canvas.h"
#include "gfx/chafa_library.h"
#include "gfx/half_blocks.h"
#include "gfx/palette.h"
#include "gfx/picture_encoder.h"
#include "gfx/picture_fit.h"
#include "gfx/screen.h"
#include "gfx/terminal_query.h"
#include "gfx/text_cells.h"

namespace etudes::gfx {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kPixels = static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight;

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char kLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char kClearText[] = "\x1b[H\x1b[2J";
constexpr char kClearPicture[] = "\x1b[0m\x1b[2J";
// The ids of the kitty images: each new picture goes under the other id and
// then the old one is deleted (with its placements), so that the terminal
// never shows an empty frame between the two and keeps no old picture.
constexpr int kKittyIds[2] = {6404, 6405};
constexpr const char* kKittyDelete[2] = {"\x1b_Ga=d,d=I,i=6404,q=2\x1b\\", "\x1b_Ga=d,d=I,i=6405,q=2\x1b\\"};
constexpr char kKittyDeleteBoth[] = "\x1b_Ga=d,d=I,i=6404,q=2\x1b\\\x1b_Ga=d,d=I,i=6405,q=2\x1b\\";
// The colour numbers of the 16 standard terminal colours for the palette's
// indices (the palette counts blue as 1, terminals count red as 1).
constexpr int kStandardColour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_kitty_shown = 0;
struct sigaction g_old_winch {};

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

void write_text(const std::string& s) { write_all(s.data(), s.size()); }

// Async-signal-safe: runs on every way out and before a stop while the
// screen is shown; gives up rather than wait for a terminal that reads
// nothing.
void restore_terminal() {
  if (g_kitty_shown != 0) write_to_terminal(1, kKittyDeleteBoth, sizeof kKittyDeleteBoth - 1);
  write_to_terminal(1, kLeave, sizeof kLeave - 1);
  give_echo_back();
}

// After a stop and continue: back into the alternate screen, and the whole
// picture drawn again by the next pump.
void reenter_terminal() {
  take_echo_again();
  write_all(kEnter, sizeof kEnter - 1);
  g_resized = 1;
}

void on_resize(int) { g_resized = 1; }

// What the terminal answered, asked once a run through the controlling
// terminal (also when standard input is redirected). Keys typed ahead that
// the round read go to the console's input when it reads this terminal.
const TerminalAnswers& terminal_answers() {
  static std::optional<TerminalAnswers> answers;
  if (answers) return *answers;
  answers.emplace();
  flush_process_console();
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return *answers;
  *answers = ask_terminal(fd, kAnswerDeadline);
  ::close(fd);
  if (::isatty(0) != 0) keep_typed_ahead(answers->typed);
  return *answers;
}

TerminalGeometry current_geometry(const TerminalAnswers& answers) {
  TerminalGeometry g;
  winsize ws{};
  if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    g.columns = ws.ws_col;
    g.rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      g.cell_width = ws.ws_xpixel / ws.ws_col;
      g.cell_height = ws.ws_ypixel / ws.ws_row;
    }
  }
  if (g.cell_width <= 0 || g.cell_height <= 0) {
    if (answers.cell_width > 0 && answers.cell_height > 0) {
      g.cell_width = answers.cell_width;
      g.cell_height = answers.cell_height;
    } else if (answers.window_width > 0 && answers.window_height > 0) {
      g.cell_width = answers.window_width / g.columns;
      g.cell_height = answers.window_height / g.rows;
    }
  }
  return g;
}

bool operator==(const TerminalGeometry& a, const TerminalGeometry& b) {
  return a.columns == b.columns && a.rows == b.rows && a.cell_width == b.cell_width &&
         a.cell_height == b.cell_height;
}

// The symbols of the cell mosaic: every block element in a UTF-8 terminal;
// in another character set the halves and the full block, which code page
// 866 and the sets made for Cyrillic have.
SymbolSet mosaic_symbols() {
  return TerminalCharset::of_terminal().is_utf8() ? SymbolSet::kBlocks : SymbolSet::kHalfBlocks;
}

void append_cursor(std::string* s, int row, int column) {
  *s += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// The select graphic rendition of a colour: `foreground` or background.
void append_colour(std::string* s, ColourDepth depth, std::uint32_t colour, bool foreground) {
  *s += "\x1b[";
  if (depth == ColourDepth::kTrue) {
    *s += foreground ? "38;2;" : "48;2;";
    *s += std::to_string(red_of(colour)) + ';' + std::to_string(green_of(colour)) + ';' +
          std::to_string(blue_of(colour));
  } else if (depth == ColourDepth::k256) {
    *s += (foreground ? "38;5;" : "48;5;") + std::to_string(colour & 255);
  } else {
    int n = static_cast<int>(colour & 15);
    *s += std::to_string((n < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100)) + (n & 7));
  }
  *s += 'm';
}

// A palette colour in the terminal's colours: itself in 24-bit colour, else
// its standard colour number.
std::uint32_t terminal_colour(int index, ColourDepth depth) {
  if (depth == ColourDepth::kTrue) return kPalette[static_cast<std::size_t>(index & 15)];
  return static_cast<std::uint32_t>(kStandardColour[index & 15]);
}

// The best way this terminal shows pictures: character cells inside a
// multiplexer (which passes no images), an image protocol the terminal is
// known by, or answered for, else character cells.
PictureMode best_mode(const TerminalEnv& env, const TerminalAnswers& answers) {
  if (inside_multiplexer(env)) return PictureMode::kCells;
  ImageHint hint = image_hint(env);
  if (hint == ImageHint::kIterm) return PictureMode::kIterm;
  if (hint == ImageHint::kKitty || answers.kitty) return PictureMode::kKitty;
  if (answers.sixel) return PictureMode::kSixel;
  return PictureMode::kCells;
}

// 24-bit colour where COLORTERM says so or where the terminal answered the
// kitty query or is known to show images (all such terminals have it).
ColourDepth cell_colours(const TerminalEnv& env, const TerminalAnswers& answers) {
  ColourDepth depth = colour_depth(env);
  if (!inside_multiplexer(env) && (answers.kitty || image_hint(env) != ImageHint::kNone)) return ColourDepth::kTrue;
  return depth;
}


// The way of showing the picture: the one forced, or the best this terminal
// can show.
PictureMode chosen_mode(TerminalChoice choice, const TerminalEnv& env, const TerminalAnswers& answers) {
  switch (choice) {
    case TerminalChoice::kBest: return best_mode(env, answers);
    case TerminalChoice::kSixel: return PictureMode::kSixel;
    case TerminalChoice::kKitty: return PictureMode::kKitty;
    case TerminalChoice::kIterm: return PictureMode::kIterm;
    case TerminalChoice::kCells: break;
  }
  return PictureMode::kCells;
}

// What the terminal answered, where it has to be asked: not for cells by
// choice or inside a multiplexer.
const TerminalAnswers& answers_for(TerminalChoice choice, const TerminalEnv& env) {
  static const TerminalAnswers kNoAnswers;
  const bool cells_only =
      choice == TerminalChoice::kCells || (choice == TerminalChoice::kBest && inside_multiplexer(env));
  return cells_only ? kNoAnswers : terminal_answers();
}

// Whether the picture encoder's library is there to draw with; when it is
// not, says so on standard error, once a run.
bool encoder_loaded() {
  if (load_chafa() != nullptr) return true;
  static bool told = false;
  if (!told) {
    std::fprintf(stderr, "%s: the picture in half blocks only: %s\n", program_invocation_short_name,
                 chafa_load_error().c_str());
    std::fflush(stderr);
    told = true;
  }
  return false;
}

class TerminalScreen : public Screen {
 public:
  // The terminal is asked from within the alternate screen, so that a
  // terminal that shows a query instead of taking it shows it there, before
  // the picture clears it.
  TerminalScreen(const Canvas& canvas, TerminalChoice choice, const TerminalEnv& env)
      : canvas_(canvas) {
    flush_process_console();
    const bool encoder = encoder_loaded();
    enter(PictureMode::kCells);
    answers_ = &answers_for(choice, env);
    mode_ = encoder ? chosen_mode(choice, env, *answers_) : PictureMode::kCells;
    g_kitty_shown = mode_ == PictureMode::kKitty;
    depth_ = cell_colours(env, *answers_);
    if (encoder) mosaic_ = std::make_unique<Mosaic>(mosaic_symbols(), depth_);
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
    drop_echo();
    g_kitty_shown = 0;
  }

  std::string_view kind() const override { return "terminal"; }
  bool visible() const override { return true; }

  // A frame that comes sooner than twice the time the last one took (to
  // encode and to write: the terminal's pace) waits for the next pump, so
  // that a terminal slow to take large images is not flooded while the
  // program draws. The first frame and a resize are never held back.
  void present() override {
    TerminalGeometry geometry = current_geometry(*answers_);
    bool whole = !drawn_ || !(geometry == geometry_);
    const Clock::time_point start = Clock::now();
    if (!whole && start < next_frame_) {
      held_back_ = true;
      return;
    }
    held_back_ = false;
    std::string out;
    if (whole) {
      out = kClearPicture;
      geometry_ = geometry;
      placement_ = fit_picture(mode_, geometry);
      drawn_ = true;
    }
    if (mode_ == PictureMode::kCells) {
      cells_frame(whole, &out);
    } else {
      image_frame(whole, &out);
    }
    write_text(out);
    const Clock::time_point end = Clock::now();
    next_frame_ = end + 2 * (end - start);
  }

  bool pump(std::string*) override {
    if (g_resized != 0) {
      g_resized = 0;
      drawn_ = false;
      present();
    }
    if (held_back_ && Clock::now() >= next_frame_) present();
    return true;
  }

 private:
  // Echo goes off before anything is drawn, so no typed key lands on the
  // picture, not even one typed as it first appears.
  void enter(PictureMode mode) {
    take_echo();
    g_kitty_shown = mode == PictureMode::kKitty;
    add_restorer(restore_terminal);
    add_resumer(reenter_terminal);
    write_all(kEnter, sizeof kEnter - 1);
  }

  // The mosaic with the texts in it; only the cells that changed since the
  // last frame are sent.
  void cells_frame(bool whole, std::string* out) {
    if (!whole && unchanged()) return;
    const Placement& p = placement_;
    const ColourDepth depth = depth_;
    std::vector<Cell> cells = picture_cells();
    for (const CellChar& c : place_text(canvas_.shown_text(), canvas_.pixels(), p)) {
      Cell& cell = cells[static_cast<std::size_t>(c.row) * p.columns + c.column];
      cell.symbol = c.symbol;
      cell.fg = terminal_colour(c.colour, depth);
      cell.bg = terminal_colour(c.background, depth);
    }
    if (whole || last_cells_.size() != cells.size()) last_cells_.assign(cells.size(), Cell{0, 0, 0});
    bool pen = false;  // colours set in this frame
    std::uint32_t fg = 0, bg = 0;
    for (int row = 0; row < p.rows; ++row) {
      bool placed = false;  // the cursor is at the next cell
      for (int column = 0; column < p.columns; ++column) {
        std::size_t i = static_cast<std::size_t>(row) * p.columns + column;
        const Cell& cell = cells[i];
        if (cell == last_cells_[i]) {
          placed = false;
          continue;
        }
        if (!placed) append_cursor(out, p.top + row, p.left + column);
        placed = true;
        if (!pen || cell.fg != fg) append_colour(out, depth, fg = cell.fg, true);
        if (!pen || cell.bg != bg) append_colour(out, depth, bg = cell.bg, false);
        pen = true;
        TerminalCharset::of_terminal().append_code_point(cell.symbol, out);
      }
    }
    if (pen) *out += "\x1b[0m";
    last_cells_ = std::move(cells);
    last_pixels_.assign(canvas_.pixels(), canvas_.pixels() + kPixels);
  }

  // The picture's cells, by the encoder or else in half blocks.
  std::vector<Cell> picture_cells() {
    const Placement& p = placement_;
    if (mosaic_ != nullptr) return mosaic_->cells(canvas_.pixels(), p.columns, p.rows);
    std::vector<Cell> cells = half_block_cells(canvas_.pixels(), p.columns, p.rows);
    for (Cell& cell : cells) {
      cell.fg = terminal_colour(static_cast<int>(cell.fg), depth_);
      cell.bg = terminal_colour(static_cast<int>(cell.bg), depth_);
    }
    return cells;
  }

  // The image, whole, or for a sixel terminal only the cells that changed.
  void image_frame(bool whole, std::string* out) {
    const std::uint8_t* pixels = canvas_.pixels();
    if (!whole && unchanged()) return;
    const Placement& p = placement_;
    RgbaImage image = picture_rgba(pixels, p, mode_);
    if (mode_ == PictureMode::kSixel && !whole) {
      sixel_changes(image, out);
    } else {
      append_cursor(out, p.top, p.left);
      const int old = kitty_current_;
      kitty_current_ = 1 - kitty_current_;
      *out += encode_image(mode_, image, p.columns, p.rows, kKittyIds[kitty_current_]);
      if (mode_ == PictureMode::kKitty) *out += kKittyDelete[old];
    }
    last_pixels_.assign(pixels, pixels + kPixels);
  }

  // Whether the picture is the one last sent (its texts go with its pixels).
  bool unchanged() const {
    const std::uint8_t* pixels = canvas_.pixels();
    return last_pixels_.size() == kPixels && std::equal(pixels, pixels + kPixels, last_pixels_.begin());
  }

  // The cells of the image that hold changed pixels, as one sixel image
  // drawn over the old one in their place.
  void sixel_changes(const RgbaImage& image, std::string* out) {
    const std::uint8_t* pixels = canvas_.pixels();
    int x0 = Canvas::kWidth, y0 = Canvas::kHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth; ++x) {
        std::size_t i = static_cast<std::size_t>(y) * Canvas::kWidth + x;
        if (pixels[i] == last_pixels_[i]) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return;
    const Placement& p = placement_;
    // Screen pixels to image pixels, then to whole cells around them.
    auto to_image = [](int v, int size, int screen) { return static_cast<int>(static_cast<long>(v) * size / screen); };
    int c0 = to_image(x0, p.width, Canvas::kWidth) / p.cell_width;
    int c1 = std::min(p.columns, (to_image(x1 + 1, p.width, Canvas::kWidth) + p.cell_width) / p.cell_width);
    int r0 = to_image(y0, p.height, Canvas::kHeight) / p.cell_height;
    int r1 = std::min(p.rows, (to_image(y1 + 1, p.height, Canvas::kHeight) + p.cell_height) / p.cell_height);
    const int height = ((r1 - r0) * p.cell_height + kSixelBand - 1) / kSixelBand * kSixelBand;
    RgbaImage part = crop(image, c0 * p.cell_width, r0 * p.cell_height,
                          std::min(c1 * p.cell_width, image.width) - c0 * p.cell_width, height);
    append_cursor(out, p.top + r0, p.left + c0);
    *out += encode_image(mode_, part, c1 - c0, r1 - r0, 0);
  }

  const Canvas& canvas_;
  PictureMode mode_ = PictureMode::kCells;
  const TerminalAnswers* answers_ = nullptr;
  ColourDepth depth_ = ColourDepth::k16;
  std::unique_ptr<Mosaic> mosaic_;  // null without the encoder
  TerminalGeometry geometry_;
  Placement placement_;
  bool drawn_ = false;
  bool held_back_ = false;
  Clock::time_point next_frame_{};
  int kitty_current_ = 0;  // the index of the id of the image shown
  std::vector<Cell> last_cells_;
  std::vector<std::uint8_t> last_pixels_;
};

}  // namespace

std::unique_ptr<Screen> open_terminal_screen(const Canvas& canvas, TerminalChoice choice) {
  if (::isatty(1) == 0) return nullptr;
  TerminalEnv env = TerminalEnv::from_process();
  if (!takes_control_sequences(env)) return nullptr;
  return std::make_unique<TerminalScreen>(canvas, choice, env);
}

}  // namespace etudes::gfx
