// The pictures of plotfx and queenmate in terminals that show images: xterm
// in its VT340 emulation (sixel) and kitty (its graphics protocol), on a
// virtual display. A screenshot of the terminal must hold the snapshot's
// pixels at the largest integer scale that fits the window. Skips where a
// tool is missing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "testkit/png_read.h"
#include "testkit/e2e.h"

namespace etudes::gfx {
namespace {

namespace fs = std::filesystem;
using testkit::RgbImage;
using testkit::read_png;
using namespace std::chrono_literals;

bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// A command run in a process group of its own, ended with the group.
class Background {
 public:
  explicit Background(const std::string& command) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Background() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// The colours of a screenshot come back quantised (255 as 248, 0x55 as
// 0x50): a small tolerance per channel.
bool close_to(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d < -12 || d > 12) return false;
  }
  return true;
}

// The share of the snapshot's pixels found in the screenshot at (ox, oy)
// and scale k, looking at every `step`th pixel; 0 as soon as more than
// `max_bad` of them differ.
double match(const RgbImage& shot, const RgbImage& snap, int ox, int oy, int k, int step, int max_bad) {
  int bad = 0, all = 0;
  for (int y = 0; y < snap.height; y += step) {
    for (int x = 0; x < snap.width; x += step) {
      ++all;
      // The middle of the k x k block of the pixel.
      if (close_to(shot.at(ox + x * k + k / 2, oy + y * k + k / 2), snap.at(x, y))) continue;
      if (++bad > max_bad) return 0;
    }
  }
  return 1.0 - static_cast<double>(bad) / all;
}

struct Found {
  int scale = 0;
  double share = 0;
};

// The scale (1 to 4) and place at which the screenshot holds the snapshot
// best.
Found find_picture(const RgbImage& shot, const RgbImage& snap, int window_width, int window_height) {
  Found best;
  for (int k = 1; k <= 4; ++k) {
    if (snap.width * k > std::min(shot.width, window_width) || snap.height * k > std::min(shot.height, window_height)) break;
    for (int oy = 0; oy + snap.height * k <= std::min(shot.height, window_height); ++oy) {
      for (int ox = 0; ox + snap.width * k <= std::min(shot.width, window_width); ++ox) {
        if (match(shot, snap, ox, oy, k, 37, 20) == 0) continue;
        double share = match(shot, snap, ox, oy, k, 1, snap.width * snap.height / 100);
        if (share > best.share) best = {k, share};
      }
    }
  }
  return best;
}

struct Terminal {
  const char* name;
  const char* tool;
  std::string command;  // runs PROGRAM in the terminal
  int width, height;    // the window
};

Terminal xterm_sixel() {
  return {"xterm", "xterm", "xterm -ti vt340 -geometry 120x45+0+0 -e sh -c PROGRAM", 0, 0};
}
Terminal kitty() {
  return {"kitty", "kitty",
          "LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o remember_window_size=no -o initial_window_width=1300 "
          "-o initial_window_height=1000 sh -c PROGRAM",
          1300, 1000};
}

class InImageTerminal : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run under xvfb-run)";
    for (const char* tool : {"import", "xwininfo"}) {
      if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    dir_ = fs::temp_directory_path() / ("etudes-images-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "shots");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `program` with `input` (kept open for a while) in the terminal and
  // checks that the screenshot holds the first snapshot.
  void check(const Terminal& terminal, const std::string& program, const std::string& input) {
    if (!have(terminal.tool)) GTEST_SKIP() << terminal.tool << " is not installed";
    std::string run = "{ printf '" + input + "'; sleep 60; } | env -u DISPLAY -u WAYLAND_DISPLAY -u ETUDES_SCREEN ETUDES_SNAPSHOTS=" +
                      (dir_ / "shots").string() + " " + testkit::program_path(program);
    std::string command = terminal.command;
    command.replace(command.find("PROGRAM"), 7, "\"" + run + "\"");
    Background shown(command + " >/dev/null 2>&1");
    fs::path snapshot = dir_ / "shots" / "0001.png";
    auto end = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(snapshot) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(snapshot)) << "the program did not draw";
    std::this_thread::sleep_for(300ms);  // the snapshot is written as the picture goes out
    RgbImage snap;
    ASSERT_TRUE(read_png(snapshot.string(), &snap));
    int width = 0, height = 0;
    window_size(terminal.tool, &width, &height);
    ASSERT_GT(width, 0) << "no " << terminal.tool << " window";
    Found found;
    // The terminal may take a while to show the picture whole.
    for (int attempt = 0; attempt < 20 && found.share < 0.995; ++attempt) {
      std::string shot_path = (dir_ / "screen.png").string();
      ASSERT_EQ(std::system(("import -window root " + shot_path + " 2>/dev/null").c_str()), 0);
      RgbImage shot;
      ASSERT_TRUE(read_png(shot_path, &shot));
      found = find_picture(shot, snap, width, height);
      if (found.share < 0.995) std::this_thread::sleep_for(500ms);
    }
    EXPECT_GE(found.share, 0.995) << "the picture is not in the screenshot";
    // The largest integer scale that fits the window (less a cell row).
    EXPECT_GE(found.scale, 1);
    EXPECT_TRUE(640 * (found.scale + 1) > width || 480 * (found.scale + 1) > height - 20)
        << "scale " << found.scale << " in " << width << " x " << height;
  }

  // The size of the terminal's window, as the display has it.
  static void window_size(const char* tool, int* width, int* height) {
    auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      std::string out;
      if (FILE* p = ::popen(("xwininfo -root -tree | grep -i '(\"" + std::string(tool) + "\"'").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
        ::pclose(p);
      }
      std::size_t x = out.find("  ");
      if (std::sscanf(out.c_str() + (out.find(")  ") == std::string::npos ? 0 : out.find(")  ") + 3), "%dx%d", width, height) == 2) return;
      (void)x;
      std::this_thread::sleep_for(200ms);
    }
  }

  fs::path dir_;
};

TEST_P(InImageTerminal, PlotfxsPlot) {
  check(std::string(GetParam()) == "xterm" ? xterm_sixel() : kitty(), "plotfx", "0\\r\\n6.283185\\r\\n");
}

TEST_P(InImageTerminal, AQueenmateBoard) {
  check(std::string(GetParam()) == "xterm" ? xterm_sixel() : kitty(), "queenmate", "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, InImageTerminal, ::testing::Values("xterm", "kitty"));

}  // namespace
}  // namespace etudes::gfx
