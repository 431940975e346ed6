// The graphics screen for in-process tests, fuzz targets and benchmarks:
// while a TestScreens lives, InitGraph opens screens in memory through which
// the test reads the picture, and snapshots go to the directory given (none
// by default). When it goes, InitGraph finds no screen again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/int16.h"

namespace etudes::testkit {

class TestScreens {
 public:
  explicit TestScreens(std::string snapshot_dir = {});
  ~TestScreens();
  TestScreens(const TestScreens&) = delete;
  TestScreens& operator=(const TestScreens&) = delete;

  // Whether a screen is open now, and how many InitGraph opened.
  bool open() const;
  int opened() const;
  // The colour of a pixel (0 outside the screen, and before any screen
  // opened); the whole picture, 640 x 480 colour indices, row by row.
  i16 pixel(i16 x, i16 y) const;
  std::span<const std::uint8_t> pixels() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace etudes::testkit
