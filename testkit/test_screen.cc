/*
 * Installs a screen factory whose screens draw nothing and only record, in a State shared with the
 * TestScreens object, that they opened and closed. Each opening also stores the address of the
 * canvas it was given, and the pixel readers go straight to that canvas. Closing a screen leaves
 * the address in place, so the picture can be read afterwards, as long as the canvas itself lives.
 */
#include "testkit/test_screen.h"

#include <utility>

#include "gfx/canvas.h"
#include "gfx/screen.h"

namespace etudes::testkit {

struct TestScreens::State {
  const gfx::Canvas* canvas = nullptr;  // the graphics services' canvas, once a screen opened
  bool open = false;
  int opened = 0;
};

namespace {

class MemoryScreen : public gfx::Screen {
 public:
  explicit MemoryScreen(std::shared_ptr<TestScreens::State> state) : state_(std::move(state)) {
    state_->open = true;
    ++state_->opened;
  }
  ~MemoryScreen() override { state_->open = false; }
  std::string_view kind() const override { return "offscreen"; }
  bool visible() const override { return false; }
  void present() override {}
  bool pump(std::string*) override { return true; }

 private:
  // Shared ownership, because a screen can outlive the TestScreens that set up its factory, and
  // its destructor still writes here.
  std::shared_ptr<TestScreens::State> state_;
};

}  // namespace

TestScreens::TestScreens(std::string snapshot_dir) : state_(std::make_shared<State>()) {
  gfx::use_screens({.open =
                        [state = state_](const gfx::Canvas& canvas) {
                          state->canvas = &canvas;
                          return std::make_unique<MemoryScreen>(state);
                        },
                    .snapshot_dir = std::move(snapshot_dir)});
}

TestScreens::~TestScreens() { gfx::use_screens({}); }

bool TestScreens::open() const { return state_->open; }
int TestScreens::opened() const { return state_->opened; }

i16 TestScreens::pixel(i16 x, i16 y) const {
  return state_->canvas != nullptr ? static_cast<i16>(state_->canvas->pixel(x, y)) : 0;
}

std::span<const std::uint8_t> TestScreens::pixels() const {
  // Static, so that a span returned before the first opening stays valid after the call.
  static const std::uint8_t kBlank[gfx::Canvas::kWidth * gfx::Canvas::kHeight] = {};
  const std::uint8_t* p = state_->canvas != nullptr ? state_->canvas->pixels() : kBlank;
  return {p, static_cast<std::size_t>(gfx::Canvas::kWidth) * gfx::Canvas::kHeight};
}

}  // namespace etudes::testkit
