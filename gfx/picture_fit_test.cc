#include "gfx/picture_fit.h"

#include <gtest/gtest.h>

namespace etudes::gfx {
namespace {

TEST(PictureFit, ImagesTakeTheLargestIntegerScaleThatFits) {
  struct Case {
    const char* name;
    TerminalGeometry terminal;
    int scale, width, height, columns, rows, left, top;
  };
  const Case cases[] = {
      // 1040 x 1000 pixels (less one row: 980): 1x, centred.
      {"1x", {104, 50, 10, 20}, 1, 640, 480, 64, 24, 20, 12},
      // 1920 x 1080 less a row of 20: 2x (1280 x 960).
      {"2x", {192, 54, 10, 20}, 2, 1280, 960, 128, 48, 32, 2},
      // Exactly 3x, with the spare last row.
      {"3x exactly", {240, 91, 8, 16}, 3, 1920, 1440, 240, 90, 0, 0},
      // Huge claims stay at the largest scale allowed.
      {"65535 cells of 8 x 16", {65535, 65535, 8, 16}, kMaxImageScale, 2560, 1920, 320, 120, 32607, 32707},
      // Smaller than 1x: shrunk, aspect kept, the width limiting.
      {"shrunk by width", {40, 50, 8, 16}, 0, 320, 240, 40, 15, 0, 17},
      // Unknown cell size: 8 x 16 assumed.
      {"unknown cells", {80, 31, 0, 0}, 1, 640, 480, 80, 30, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placement p = fit_picture(PictureMode::kSixel, c.terminal);
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.columns, c.columns);
    EXPECT_EQ(p.rows, c.rows);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
  }
}

TEST(PictureFit, CellsShowAtMostOneMosaicPixelPerPicturePixel) {
  struct Case {
    const char* name;
    TerminalGeometry terminal;
    int width, height, columns, rows, left, top;
  };
  const Case cases[] = {
      {"80 x 24", {80, 24}, 64, 48, 64, 24, 8, 0},
      {"160 x 50", {160, 50}, 133, 100, 133, 50, 13, 0},
      {"240 x 80", {240, 80}, 213, 160, 213, 80, 13, 0},
      {"65535 x 65535", {65535, 65535}, 640, 480, 640, 240, 32447, 32647},
      {"1 x 1", {1, 1}, 1, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placement p = fit_picture(PictureMode::kCells, c.terminal);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.columns, c.columns);
    EXPECT_EQ(p.rows, c.rows);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
  }
}

}  // namespace
}  // namespace etudes::gfx
