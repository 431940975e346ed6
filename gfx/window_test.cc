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
  int scale = std::min(shot.width / kWidth, shot.height / kHeight);
  if (scale < 1) return -1;
  int left = (shot.width - kWidth * scale) / 2;
  int top = (shot.height - kHeight * scale) / 2;
  int mismatches = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      int px = x - left;
      int py = y - top;
      bool inside = px >= 0 && py >= 0 && px < kWidth * scale && py < kHeight * scale;
      std::uint32_t expected = inside ? picture.at(px / scale, py / scale) : 0;
      if (shot.at(x, y) != expected) ++mismatches;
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
        return {out, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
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
