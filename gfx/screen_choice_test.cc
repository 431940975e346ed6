// The seam between the graphics services and the screens: what the opener
// handed in gives is what InitGraph shows, a closed window ends the run, and
// the choice by name.
#include "gfx/screen_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/input_wait.h"
#include "common/stop.h"
#include "gfx/canvas.h"
#include "gfx/graph.h"

namespace etudes::gfx {
namespace {

// A screen that counts what it is asked and reports a closed window once told.
struct Fake {
  int presents = 0;
  bool closed = false;
  const Canvas* canvas = nullptr;
};

class FakeScreen : public Screen {
 public:
  explicit FakeScreen(Fake& fake) : fake_(fake) {}
  std::string_view kind() const override { return "fake"; }
  bool visible() const override { return true; }
  void present() override { ++fake_.presents; }
  bool pump(std::string*) override { return !fake_.closed; }

 private:
  Fake& fake_;
};

i16 init_graph() {
  i16 driver = kDetect, mode = 0;
  InitGraph(driver, mode, "");
  return GraphResult();
}

class ScreenSeam : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseGraph();
    use_screens({});
  }
};

TEST_F(ScreenSeam, InitGraphShowsTheCanvasOnTheScreenHandedIn) {
  Fake fake;
  use_screens({.open = [&](const Canvas& canvas) {
    fake.canvas = &canvas;
    return std::make_unique<FakeScreen>(fake);
  }});
  ASSERT_EQ(init_graph(), kGraphOk);
  ASSERT_NE(fake.canvas, nullptr);
  PutPixel(3, 4, kRed);
  EXPECT_EQ(fake.canvas->pixel(3, 4), kRed);
  notify_wait_begins(WaitKind::kLine);
  EXPECT_GE(fake.presents, 2);  // when it opened, and when the wait began
}

TEST_F(ScreenSeam, NoOpenerOrNoScreenIsAFailedInitGraph) {
  EXPECT_EQ(init_graph(), kGraphNoScreen);
  use_screens({.open = [](const Canvas&) { return std::unique_ptr<Screen>(); }});
  EXPECT_EQ(init_graph(), kGraphNoScreen);
  EXPECT_EQ(input_pump(), nullptr);
}

TEST_F(ScreenSeam, AClosedWindowEndsTheRunAsCtrlCDoes) {
  Fake fake;
  use_screens({.open = [&](const Canvas&) { return std::make_unique<FakeScreen>(fake); }});
  ASSERT_EQ(init_graph(), kGraphOk);
  notify_wait_begins(WaitKind::kLine);  // still open: the wait goes on
  fake.closed = true;
  try {
    notify_wait_begins(WaitKind::kLine);
    FAIL() << "the run went on";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exit_code, kWindowClosedExitCode);
  }
}

TEST(ScreenChoice, ByName) {
  Canvas canvas;
  auto offscreen = screen_opener_named("offscreen", "t")(canvas);
  ASSERT_NE(offscreen, nullptr);
  EXPECT_EQ(offscreen->kind(), "offscreen");
  EXPECT_EQ(screen_opener_named("nonsense", "t")(canvas), nullptr);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(screen_opener_named("window", "t")(canvas), nullptr);  // no display to reach
}

}  // namespace
}  // namespace etudes::gfx
