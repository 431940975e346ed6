// Screen snapshots for the tests of the graphics programs: runs a built
// program with ETUDES_SNAPSHOTS set to a fresh directory and reads back every
// PNG it wrote, in order, as colour indices of the 16-colour palette.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "testkit/png_read.h"
#include "testkit/e2e.h"

namespace etudes::testkit {

// One snapshot: width x height colour indices, row by row from the top; -1
// for a pixel whose colour is none of the palette's.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  friend bool operator==(const Picture&, const Picture&) = default;
};

inline int palette_index(std::uint32_t rgb) {
  for (std::size_t i = 0; i < gfx::kPalette.size(); ++i) {
    if (gfx::kPalette[i] == rgb) return static_cast<int>(i);
  }
  return -1;
}

inline Picture read_picture(const std::string& path) {
  RgbImage image;
  if (!read_png(path, &image)) throw std::runtime_error("cannot read " + path);
  Picture picture{image.width, image.height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) picture.pixels.push_back(palette_index(image.at(x, y)));
  }
  return picture;
}

struct SnapshotRun {
  Result result;
  std::vector<Picture> snapshots;  // 0001.png, 0002.png, ... in order
  std::vector<std::string> names;  // their file names
};

// Runs `run` with snapshots on and collects them.
inline SnapshotRun run_with_snapshots(Run run) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/etudes-snapshots-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  run.env["ETUDES_SNAPSHOTS"] = dir;
  SnapshotRun out;
  out.result = testkit::run(run);
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") out.names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(out.names.begin(), out.names.end());
  for (const auto& name : out.names) {
    out.snapshots.push_back(read_picture(dir + "/" + name));
    ::unlink((dir + "/" + name).c_str());
  }
  ::rmdir(dir.c_str());
  return out;
}

// The file names 0001.png to NNNN.png.
inline std::vector<std::string> snapshot_names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    names.push_back(name);
  }
  return names;
}

}  // namespace etudes::testkit
