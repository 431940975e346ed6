// Shrinking by area: thin lines survive as fainter lines, colours average by
// the share of each source pixel covered, a plain picture stays plain.
#include "gfx/area_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace etudes::gfx {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Picture(int w, int h, std::uint32_t colour) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, colour) {}
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture shrunk(const Picture& from, int w, int h) {
  Picture to(w, h, 0);
  shrink_by_area(from.pixels.data(), from.width, from.height, to.pixels.data(), w, h);
  return to;
}

int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }

TEST(ShrinkByArea, HalvingAveragesEachTwoByTwoBlock) {
  Picture from(4, 2, kBlack);
  from.at(1, 0) = kWhite;                      // one white pixel of four
  from.at(2, 0) = from.at(3, 0) = 0xFF00AA00;  // two green ones beside two black
  Picture to = shrunk(from, 2, 1);
  EXPECT_EQ(to.at(0, 0), 0xFF404040u);  // 255 / 4, rounded
  EXPECT_EQ(to.at(1, 0), 0xFF005500u);  // 170 / 2
}

// The fault this guards against: shrinking by picking rows drops a line one
// pixel high when its row is not picked. Every row of a 640 x 480 picture,
// lit alone, must show in the window's sizes below 1x, and its light is kept
// in the rows it falls in.
TEST(ShrinkByArea, AOnePixelRowNeverDropsOut) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{320, 240}, Size{400, 300}, Size{213, 160}, Size{639, 479}}) {
    for (int row : {0, 1, 2, 3, 239, 240, 241, 478, 479}) {
      SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", row " << row);
      Picture from(640, 480, kBlack);
      for (int x = 0; x < 640; ++x) from.at(x, row) = kWhite;
      Picture to = shrunk(from, size.w, size.h);
      long light = 0;
      int lit_rows = 0;
      for (int y = 0; y < size.h; ++y) {
        int g = green(to.at(size.w / 2, y));
        light += g;
        lit_rows += g > 0;
      }
      EXPECT_GE(lit_rows, 1);
      EXPECT_LE(lit_rows, 2);
      // A row of 255 spread over h/480 of an output row each.
      EXPECT_NEAR(static_cast<double>(light), 255.0 * size.h / 480, 1.0);
    }
  }
}

TEST(ShrinkByArea, APlainPictureStaysItsColourAtAnySize) {
  Picture from(640, 480, 0xFF5555FFu);
  for (int w : {1, 7, 333, 639, 640}) {
    Picture to = shrunk(from, w, w * 3 / 4 + 1);
    for (std::uint32_t c : to.pixels) ASSERT_EQ(c, 0xFF5555FFu) << w;
  }
}

TEST(ShrinkByArea, TheSameSizeIsACopy) {
  Picture from(5, 3, kBlack);
  for (int i = 0; i < 15; ++i) from.pixels[static_cast<std::size_t>(i)] = 0xFF000000u | (i * 0x110F07u & 0xFFFFFFu);
  EXPECT_EQ(shrunk(from, 5, 3).pixels, from.pixels);
}

}  // namespace
}  // namespace etudes::gfx
