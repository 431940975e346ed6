// The window screen for real, on the X display the test runs on (CTest runs
// it under xvfb-run): the program's window shows the picture of its
// snapshot, keys typed into the window end its line wait, and closing the
// window ends the program. Skipped without a display or the X tools.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "gfx/area_scale.h"
#include "gfx/canvas.h"
#include "gfx/graph.h"
#include "testkit/e2e.h"
#include "testkit/png_read.h"
#include "testkit/window_close.h"

namespace etudes::gfx {
namespace {

using testkit::read_png;
using testkit::RgbImage;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kProgram[] = "gfx_screen_check";

bool have_tool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  ::pclose(p);
  return out;
}

// Takes a screenshot of the window and counts the pixels that differ from
// the picture, which must be shown at the largest whole scale that fits,
// centred, on black. Returns -1 when the screenshot fails or has another
// size than expected (when one is given).
int window_mismatches(const std::string& id, const RgbImage& picture, int width = 0, int height = 0) {
  fs::path shot_path = fs::temp_directory_path() / ("gfx_window_shot_" + std::to_string(::getpid()) + ".png");
  if (std::system(("import -window " + id + " " + shot_path.string()).c_str()) != 0) return -1;
  RgbImage shot;
  bool read = read_png(shot_path.string(), &shot);
  fs::remove(shot_path);
  if (!read || (width != 0 && (shot.width != width || shot.height != height))) return -1;
  int scale = std::min(shot.width / Canvas::kWidth, shot.height / Canvas::kHeight);
  if (scale < 1) return -1;
  int left = (shot.width - Canvas::kWidth * scale) / 2;
  int top = (shot.height - Canvas::kHeight * scale) / 2;
  int mismatches = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      int px = x - left;
      int py = y - top;
      bool inside = px >= 0 && py >= 0 && px < Canvas::kWidth * scale && py < Canvas::kHeight * scale;
      std::uint32_t expected = inside ? picture.at(px / scale, py / scale) : 0;
      if (shot.at(x, y) != expected) ++mismatches;
    }
  }
  return mismatches;
}

// A screenshot of the window, or an image of size 0 when it fails.
RgbImage screenshot(const std::string& id) {
  fs::path shot_path = fs::temp_directory_path() / ("gfx_window_shot_" + std::to_string(::getpid()) + ".png");
  RgbImage shot;
  if (std::system(("import -window " + id + " " + shot_path.string()).c_str()) != 0 ||
      !read_png(shot_path.string(), &shot)) {
    shot = RgbImage{};
  }
  fs::remove(shot_path);
  return shot;
}

bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
  }
  return true;
}

// In a window of w x h smaller than the picture: the pixels of the shot
// that differ (by more than 1 in a channel) from the picture shrunk by area
// to the largest size that fits, centred, on black; -1 when the shot has
// another size.
int shrunk_mismatches(const RgbImage& shot, const RgbImage& picture, int w, int h) {
  if (shot.width != w || shot.height != h) return -1;
  double fit = std::min(static_cast<double>(w) / Canvas::kWidth, static_cast<double>(h) / Canvas::kHeight);
  int pw = static_cast<int>(Canvas::kWidth * fit);
  int ph = static_cast<int>(Canvas::kHeight * fit);
  std::vector<std::uint32_t> from(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight);
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) from[static_cast<std::size_t>(y * Canvas::kWidth + x)] = picture.at(x, y);
  }
  std::vector<std::uint32_t> shrunk(static_cast<std::size_t>(pw) * ph);
  shrink_by_area(from.data(), Canvas::kWidth, Canvas::kHeight, shrunk.data(), pw, ph);
  int left = (w - pw) / 2;
  int top = (h - ph) / 2;
  int mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool inside = x >= left && y >= top && x < left + pw && y < top + ph;
      std::uint32_t expected = inside ? shrunk[static_cast<std::size_t>((y - top) * pw + x - left)] & 0xFFFFFF : 0;
      if (!near(shot.at(x, y), expected)) ++mismatches;
    }
  }
  return mismatches;
}

// The screen check program with a standard input that stays open (so that
// only the window's keys can end its wait) and its output in a pipe.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
    for (const char* tool : {"xdotool", "import"}) {
      if (!have_tool(tool)) GTEST_SKIP() << tool << " is missing";
    }
    snapshots_ = fs::temp_directory_path() / ("gfx_window_" + std::to_string(::getpid()));
    fs::remove_all(snapshots_);
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::unsetenv("ETUDES_SCREEN");
      ::setenv("ETUDES_SNAPSHOTS", snapshots_.c_str(), 1);
      std::string path = testkit::program_path(kProgram);
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }

  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
    fs::remove_all(snapshots_);
  }

  // Waits for the first snapshot: the program is then waiting for a line
  // with its picture shown. Returns the window's id, 0 when none appeared.
  unsigned long wait_for_window() {
    for (int i = 0; i < 200 && !fs::exists(snapshots_ / "0001.png"); ++i) std::this_thread::sleep_for(50ms);
    if (!fs::exists(snapshots_ / "0001.png")) return 0;
    std::string ids = command_output(std::string("xdotool search --sync --classname ") + kProgram);
    return std::strtoul(ids.c_str(), nullptr, 10);
  }

  // The program's output up to its end, and its exit code.
  std::pair<std::string, int> finish(std::chrono::seconds limit = 10s) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(stdout_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return {out, testkit::exit_code_of(status)};
      }
      std::this_thread::sleep_for(50ms);
    }
    return {out, -1};
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  fs::path snapshots_;
};

TEST_F(WindowTest, ShowsTheSnapshotsPictureAndTakesTypedKeys) {
  unsigned long window = wait_for_window();
  ASSERT_NE(window, 0u);
  std::string id = std::to_string(window);
  EXPECT_EQ(command_output("xdotool getwindowname " + id), std::string(kProgram) + "\n");

  RgbImage snapshot;
  ASSERT_TRUE(read_png((snapshots_ / "0001.png").string(), &snapshot));
  // The window holds the picture at a whole scale (the display is large
  // enough for at least 1), centred.
  EXPECT_EQ(window_mismatches(id, snapshot), 0);
  // Resized, it shows the picture again, still at a whole scale and centred.
  ASSERT_EQ(std::system(("xdotool windowsize --sync " + id + " 700 600").c_str()), 0);
  int mismatches = -1;
  for (int i = 0; i < 30 && mismatches != 0; ++i) {
    std::this_thread::sleep_for(100ms);  // until the program has repainted
    mismatches = window_mismatches(id, snapshot, 700, 600);
  }
  EXPECT_EQ(mismatches, 0);

  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " type --delay 20 '4 2x'").c_str()), 0);
  ASSERT_EQ(std::system("xdotool key BackSpace Return"), 0);
  auto [out, code] = finish();
  EXPECT_EQ(out, "screen window, line [4 2]\r\n");
  EXPECT_EQ(code, 0);
}

// Made smaller than the picture, the window shrinks it by area averaging:
// the grid's one-pixel lines, all on even columns, which a shrink to half
// by picking pixels would drop or keep whole, are there as a blend of their
// colour and the cells'.
TEST_F(WindowTest, ShrunkBelowThePicturesSizeTheWindowAveragesAndKeepsThinLines) {
  unsigned long window = wait_for_window();
  ASSERT_NE(window, 0u);
  std::string id = std::to_string(window);
  RgbImage snapshot;
  ASSERT_TRUE(read_png((snapshots_ / "0001.png").string(), &snapshot));
  ASSERT_EQ(snapshot.at(150, 300), 0x00AAAAu);  // a cyan line between blue cells
  ASSERT_EQ(snapshot.at(151, 300), 0x0000AAu);
  struct Size {
    int w, h;
  };
  for (Size size : {Size{320, 240}, Size{500, 300}}) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    ASSERT_EQ(std::system(("xdotool windowsize --sync " + id + " " + std::to_string(size.w) + " " +
                           std::to_string(size.h)).c_str()), 0);
    int mismatches = -1;
    RgbImage shot;
    for (int i = 0; i < 30 && mismatches != 0; ++i) {
      std::this_thread::sleep_for(100ms);  // until the program has repainted
      shot = screenshot(id);
      mismatches = shrunk_mismatches(shot, snapshot, size.w, size.h);
    }
    EXPECT_EQ(mismatches, 0);
    if (size.w == 320) {
      EXPECT_TRUE(near(shot.at(75, 150), 0x0055AAu)) << std::hex << shot.at(75, 150);
    }
  }
  // Back at the picture's size it is sharp again.
  ASSERT_EQ(std::system(("xdotool windowsize --sync " + id + " 640 480").c_str()), 0);
  int mismatches = -1;
  for (int i = 0; i < 30 && mismatches != 0; ++i) {
    std::this_thread::sleep_for(100ms);
    mismatches = window_mismatches(id, snapshot, 640, 480);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
  unsigned long window = wait_for_window();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(testkit::request_window_close(window));
  auto [out, code] = finish();
  EXPECT_EQ(code, kWindowClosedExitCode);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace etudes::gfx
