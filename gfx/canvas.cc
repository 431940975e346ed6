#include "gfx/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gfx/font8x8.h"

namespace etudes::gfx {

namespace {
constexpr std::size_t kPixels = static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight;
}  // namespace

Canvas::Canvas() : pixels_(kPixels, 0), visited_(kPixels, 0) { seeds_.reserve(4096); }

void Canvas::reset() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  state_ = DrawState{};
  text_.clear();
}

int Canvas::pixel(int x, int y) const {
  return inside(x, y) ? pixels_[static_cast<std::size_t>(y * kWidth + x)] : 0;
}

void Canvas::put_pixel(int x, int y, int colour) { plot(x, y, colour & 15); }

void Canvas::plot_pen(int x, int y, bool x_major) {
  int colour = state_.colour;
  plot(x, y, colour);
  if (!state_.thick) return;
  if (x_major) {
    plot(x, y - 1, colour);
    plot(x, y + 1, colour);
  } else {
    plot(x - 1, y, colour);
    plot(x + 1, y, colour);
  }
}

// Bresenham's rasteriser, always run from the end with the smaller x (and for
// vertical lines the smaller y), so that a line and its reverse are the same
// pixels. The dot pattern counts from the first end point as given, along the
// longer axis.
void Canvas::line(int x1, int y1, int x2, int y2) {
  const int start_x = x1;
  const int start_y = y1;
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;  // >= 0
  const int dy = -std::abs(y2 - y1);
  const int sy = y1 < y2 ? 1 : -1;
  const bool x_major = dx >= -dy;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    bool on = true;
    if (state_.dotted) {
      int step = x_major ? std::abs(x - start_x) : std::abs(y - start_y);
      on = (kDotPattern >> (15 - step % 16)) & 1;
    }
    if (on) plot_pen(x, y, x_major);
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ++x;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

void Canvas::fill_rect(int x1, int y1, int x2, int y2, int colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x2 < x1 || y2 < y1) return;
  for (int y = y1; y <= y2; ++y) {
    std::memset(&pixels_[static_cast<std::size_t>(y * kWidth + x1)], colour,
                static_cast<std::size_t>(x2 - x1 + 1));
  }
}

void Canvas::bar(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  int colour = state_.fill_pattern == 0 ? 0 : state_.fill_colour;
  fill_rect(x1, y1, x2, y2, colour);
}

std::uint16_t Canvas::next_fill_mark() {
  if (fill_mark_ == 0xFFFF) {
    std::fill(visited_.begin(), visited_.end(), std::uint16_t{0});
    fill_mark_ = 0;
  }
  return ++fill_mark_;
}

// Scan-line fill with an explicit stack of seeds: each seed grows into the
// longest run of its row that it can reach, and the rows above and below
// that run get one seed per reachable run. A pixel joins the area at most
// once (the visited marks), so the fill ends even when the fill colour is
// already inside the area.
void Canvas::flood_fill(int x, int y, int border) {
  border &= 15;
  if (!inside(x, y) || pixel(x, y) == border) return;
  const std::uint16_t mark = next_fill_mark();
  const std::uint8_t colour = static_cast<std::uint8_t>(state_.fill_pattern == 0 ? 0 : state_.fill_colour);
  std::uint8_t* px = pixels_.data();
  std::uint16_t* seen = visited_.data();
  auto open = [&](int i) { return px[i] != border && seen[i] != mark; };

  seeds_.clear();
  seeds_.push_back(y * kWidth + x);
  while (!seeds_.empty()) {
    const int seed = seeds_.back();
    seeds_.pop_back();
    if (!open(seed)) continue;
    const int row = seed / kWidth;
    const int row_start = row * kWidth;
    int left = seed;
    while (left > row_start && open(left - 1)) --left;
    int right = seed;
    while (right < row_start + kWidth - 1 && open(right + 1)) ++right;
    for (int i = left; i <= right; ++i) {
      seen[i] = mark;
      px[i] = colour;
    }
    for (int next_row : {row - 1, row + 1}) {
      if (next_row < 0 || next_row >= kHeight) continue;
      const int offset = (next_row - row) * kWidth;
      bool in_run = false;
      for (int i = left + offset; i <= right + offset; ++i) {
        bool o = open(i);
        if (o && !in_run) seeds_.push_back(i);
        in_run = o;
      }
    }
  }
}

template <typename Fn>
void Canvas::for_each_dot(const TextRun& run, Fn&& fn) {
  const int size = run.size;
  const int cell = 8 * size;
  const int count = static_cast<int>(run.text.size());
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* rows = kFont8x8[static_cast<unsigned char>(run.text[static_cast<std::size_t>(i)])];
    // Vertical text reads upward: the first character at the bottom.
    const int x = run.vertical ? run.x : run.x + i * cell;
    const int y = run.vertical ? run.y + (count - 1 - i) * cell : run.y;
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if (((rows[gy] >> (7 - gx)) & 1) == 0) continue;
        // Turned a quarter turn counter-clockwise, the glyph's x runs upward
        // and its y to the right.
        int px = run.vertical ? x + gy * size : x + gx * size;
        int py = run.vertical ? y + (7 - gx) * size : y + gy * size;
        fn(px, py);
      }
    }
  }
}

void Canvas::out_text(int x, int y, std::string_view text) {
  TextRun run{x, y, state_.vertical_text, state_.text_size, state_.colour, std::string(text)};
  for_each_dot(run, [&](int px, int py) { fill_rect(px, py, px + run.size - 1, py + run.size - 1, run.colour); });
  if (text_.size() >= kMaxTextRuns) prune_text();
  text_.push_back(std::move(run));
}

bool Canvas::still_shown(const TextRun& run) const {
  bool any = false;
  bool all = true;
  for_each_dot(run, [&](int px, int py) {
    // A dot partly on the screen is judged by its pixels that are.
    for (int dy = 0; dy < run.size && all; ++dy) {
      for (int dx = 0; dx < run.size; ++dx) {
        if (!inside(px + dx, py + dy)) continue;
        any = true;
        if (pixel(px + dx, py + dy) != run.colour) {
          all = false;
          break;
        }
      }
    }
  });
  return any && all;
}

std::vector<TextRun> Canvas::shown_text() const {
  std::vector<TextRun> shown;
  for (const TextRun& run : text_) {
    if (still_shown(run)) shown.push_back(run);
  }
  return shown;
}

void Canvas::prune_text() {
  std::erase_if(text_, [&](const TextRun& run) { return !still_shown(run); });
  if (text_.size() >= kMaxTextRuns) text_.erase(text_.begin(), text_.begin() + kMaxTextRuns / 2);
}

}  // namespace etudes::gfx
