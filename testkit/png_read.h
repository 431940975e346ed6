// PNG files read back as RGB, for tests that compare pictures: the
// snapshots a program wrote and screenshots of its window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace etudes::testkit {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3, row by row
  std::uint32_t at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

// Reads a PNG of any colour type as 8-bit RGB. False when it cannot.
bool read_png(const std::string& path, RgbImage* image);

}  // namespace etudes::testkit
