// Where the screen is shown: the choice and its failures, snapshots, and the
// terminal screen in a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/input_wait.h"
#include "gfx/canvas.h"
#include "gfx/graph.h"
#include "gfx/palette.h"
#include "testkit/e2e.h"
#include "testkit/png_read.h"
#include "testkit/test_screen.h"

namespace etudes::gfx {
namespace {

using testkit::read_png;
using testkit::RgbImage;
namespace fs = std::filesystem;

fs::path scratch_dir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("gfx_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

testkit::Run check_run(std::string input = "hello\r\n") {
  testkit::Run run;
  run.program = "gfx_screen_check";
  run.input = std::move(input);
  run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
  return run;
}

// With standard output not a terminal and no display, the screen is kept in
// memory, and opening and closing it writes nothing: the output is the
// program's own line only.
TEST(ScreenChoice, WithoutDisplayOrTerminalTheScreenIsInMemoryAndSilent) {
  testkit::Run run = check_run();
  run.unset_env.push_back("ETUDES_SCREEN");
  testkit::Result r = testkit::run(run);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "screen offscreen, line [hello]\r\n");
  EXPECT_EQ(r.err, "");
}

TEST(ScreenChoice, AForcedScreenThatCannotStartFailsInitGraph) {
  for (const char* forced : {"window", "terminal", "crystal-ball"}) {
    SCOPED_TRACE(forced);
    testkit::Run run = check_run();
    run.env["ETUDES_SCREEN"] = forced;
    testkit::Result r = testkit::run(run);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "Graphics error!\r\n");
  }
}

// Displays that no window can be shown on: a display number with no server,
// a port that refuses the connection, a local socket that refuses it. The
// descriptor (-1 for none) keeps the refusing socket bound for the test.
struct DeadDisplay {
  std::string name;
  std::string display;
  int socket = -1;
};

// A TCP port of 127.0.0.1 that is bound but not listening, so connecting to
// it is refused: DISPLAY 127.0.0.1:N means port 6000 + N.
DeadDisplay refusing_port() {
  DeadDisplay d{"a refused port", ""};
  d.socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  if (d.socket >= 0 && ::bind(d.socket, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      ::getsockname(d.socket, reinterpret_cast<sockaddr*>(&at), &length) == 0 && ntohs(at.sin_port) > 6000) {
    d.display = "127.0.0.1:" + std::to_string(ntohs(at.sin_port) - 6000);
  }
  return d;
}

// A free display number whose local (abstract) socket is bound but not
// listening, so the X library's connection to it is refused.
DeadDisplay refusing_local_socket() {
  DeadDisplay d{"a refusing local socket", ""};
  for (int n = 7001; n < 7100 && d.display.empty(); ++n) {
    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    std::memcpy(at.sun_path + 1, path.data(), path.size());  // abstract: sun_path[0] is 0
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&at), length) == 0) {
      d.display = ":" + std::to_string(n);
      d.socket = fd;
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
  return d;
}

std::vector<DeadDisplay> dead_displays() {
  std::vector<DeadDisplay> all;
  for (int n = 7100; n < 7200; ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
      all.push_back({"no server", ":" + std::to_string(n)});
      break;
    }
  }
  all.push_back(refusing_port());
  all.push_back(refusing_local_socket());
  return all;
}

// The environment that makes the display libraries talk: a Wayland display
// that is not there either (and no XDG_RUNTIME_DIR, which the caller
// removes), and SDL's own variable asking for its window nobody sees. Under
// the address sanitizer the display libraries' leaks are suppressed, as in
// the window tests.
std::map<std::string, std::string> dead_display_env(const DeadDisplay& d) {
  std::map<std::string, std::string> env{
      {"DISPLAY", d.display}, {"WAYLAND_DISPLAY", "etudes-no-such-wayland"}, {"SDL_VIDEODRIVER", "offscreen"}};
  env["LSAN_OPTIONS"] = std::string("suppressions=") + ETUDES_WINDOW_LEAK_SUPPRESSIONS;
  return env;
}

// Asked for, a window on a dead display fails InitGraph, and one line on
// standard error says why; the libraries' words come after it, if any.
TEST(ScreenChoice, AWindowAskedForOnADeadDisplayFailsAndSaysWhy) {
  for (const DeadDisplay& d : dead_displays()) {
    SCOPED_TRACE(d.name);
    ASSERT_FALSE(d.display.empty());
    testkit::Run run = check_run();
    run.unset_env = {"XDG_RUNTIME_DIR"};
    run.env = dead_display_env(d);
    run.env["ETUDES_SCREEN"] = "window";
    testkit::Result r = testkit::run(run);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "Graphics error!\r\n");
    EXPECT_EQ(r.err.rfind("gfx_screen_check: no window: x11 on DISPLAY=" + d.display + ": ", 0), 0u) << r.err;
    if (d.socket >= 0) ::close(d.socket);
  }
}

TEST(Snapshots, TheProgramsPictureWithThePalette) {
  fs::path dir = scratch_dir("snap") / "new";  // made by the first snapshot
  testkit::Run run = check_run();
  run.env["ETUDES_SCREEN"] = "offscreen";
  run.env["ETUDES_SNAPSHOTS"] = dir.string();
  testkit::Result r = testkit::run(run);
  ASSERT_EQ(r.exit_code, 0);
  RgbImage shot;
  ASSERT_TRUE(read_png((dir / "0001.png").string(), &shot));
  ASSERT_EQ(shot.width, Canvas::kWidth);
  ASSERT_EQ(shot.height, Canvas::kHeight);
  EXPECT_EQ(shot.at(0, 0), kPalette[kBlack]);
  EXPECT_EQ(shot.at(25, 25), kPalette[kBlue]);        // the bar
  EXPECT_EQ(shot.at(19, 300), kPalette[kYellow]);     // its frame
  EXPECT_EQ(shot.at(75, 100), kPalette[kLightRed]);   // the filled cell
  EXPECT_EQ(shot.at(125, 100), kPalette[kBlue]);      // the next cell, not filled
  for (int c = 0; c < 16; ++c) EXPECT_EQ(shot.at(500 + c, 200), kPalette[static_cast<std::size_t>(c)]);
  fs::remove_all(dir.parent_path());
}

TEST(Snapshots, ASnapshotThatCannotBeWrittenIsReportedOnceAndTheProgramGoesOn) {
  testkit::Run run = check_run("a\r\n");
  run.env["ETUDES_SNAPSHOTS"] = "/proc/no/such/dir";
  testkit::Result r = testkit::run(run);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "screen offscreen, line [a]\r\n");
  EXPECT_EQ(r.err, "cannot write the snapshot /proc/no/such/dir/0001.png\n");
}

// In-process: when the snapshots are taken.
TEST(Snapshots, OnEveryLineWaitAndOnTheFirstKeyPollAfterDrawing) {
  fs::path dir = scratch_dir("snapwhen");
  auto screens = std::make_unique<testkit::TestScreens>(dir.string());
  auto count = [&] {
    return std::distance(fs::directory_iterator(dir), fs::directory_iterator{});
  };
  i16 driver = kDetect, mode = 0;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), kGraphOk);
  ASSERT_NE(input_pump(), nullptr);
  PutPixel(1, 1, kRed);
  notify_wait_begins(WaitKind::kKeyPoll);
  EXPECT_EQ(count(), 1);
  notify_wait_begins(WaitKind::kKeyPoll);  // nothing drawn since
  EXPECT_EQ(count(), 1);
  notify_wait_begins(WaitKind::kLine);  // every line wait
  notify_wait_begins(WaitKind::kLine);
  EXPECT_EQ(count(), 3);
  PutPixel(2, 2, kGreen);
  notify_wait_begins(WaitKind::kKeyPoll);
  EXPECT_EQ(count(), 4);
  RgbImage last;
  ASSERT_TRUE(read_png((dir / "0004.png").string(), &last));
  EXPECT_EQ(last.at(1, 1), kPalette[kRed]);
  EXPECT_EQ(last.at(2, 2), kPalette[kGreen]);
  CloseGraph();
  EXPECT_EQ(input_pump(), nullptr);
  notify_wait_begins(WaitKind::kLine);  // the screen is closed: no snapshot
  EXPECT_EQ(count(), 4);
  screens.reset();
  fs::remove_all(dir);
}

// The terminal screen, in a pseudo-terminal of 80 x 24.
class TerminalScreen : public ::testing::Test {
 protected:
  void SetUp() override { launch({}); }
  void TearDown() override { end_run(); }

  // Starts the screen check program at the terminal, without a display
  // unless `env` sets one (its standard error is the terminal too).
  void launch(const std::map<std::string, std::string>& env) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "ETUDES_SCREEN", "ETUDES_SNAPSHOTS", "TMUX", "STY",
                               "KITTY_WINDOW_ID", "TERM_PROGRAM"}) {
        ::unsetenv(name);
      }
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("COLORTERM", "truecolor", 1);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::string path = testkit::program_path("gfx_screen_check");
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  void end_run() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    pid_ = master_ = -1;
    output_.clear();
  }

  // Reads the terminal's output until it contains `text` (true) or the time
  // runs out or the program ends (false).
  bool read_until(const std::string& text, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[65536];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return output_.find(text) != std::string::npos;
      output_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  int exit_code() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return testkit::exit_code_of(status);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

constexpr char kEnterAlternate[] = "\x1b[?1049h";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";
constexpr char kBlockElement[] = "\xe2\x96";  // U+2580 to U+259F in UTF-8

TEST_F(TerminalScreen, DrawsAFrameHidesTypingAndLeavesTheAlternateScreen) {
  ASSERT_TRUE(read_until(kEnterAlternate));
  // A frame in 24-bit colour half blocks, the blue bar among its colours:
  // 24 lines of 48 pixel rows hold the picture at 64 x 48, centred.
  ASSERT_TRUE(read_until("\x1b[38;2;0;0;170m"));
  ASSERT_TRUE(read_until("\x1b[24;9H"));
  EXPECT_NE(output_.find(kBlockElement), std::string::npos);
  EXPECT_EQ(output_.find("\x1b[25;"), std::string::npos);

  // A resize draws the picture again at the new size.
  std::size_t before_resize = output_.size();
  winsize size{};
  size.ws_col = 40;
  size.ws_row = 15;
  ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
  ASSERT_TRUE(read_until("\x1b[15;1H"));
  EXPECT_NE(output_.find("\x1b[2J", before_resize), std::string::npos);

  std::size_t before_typing = output_.size();
  ASSERT_EQ(::write(master_, "typed\r", 6), 6);
  ASSERT_TRUE(read_until("line [typed]"));
  std::size_t leave = output_.find(kLeaveAlternate, before_typing);
  ASSERT_NE(leave, std::string::npos);
  // No echo over the picture; the program's report comes after the picture.
  EXPECT_EQ(output_.substr(before_typing, leave - before_typing).find("typed"), std::string::npos);
  EXPECT_GT(output_.find("screen terminal, line [typed]"), leave);
  // Back in text mode the text screen is cleared, the cursor at the top left,
  // before the program writes again.
  EXPECT_EQ(output_.find("\x1b[H\x1b[2J", leave), leave + std::strlen(kLeaveAlternate));
  EXPECT_EQ(exit_code(), 0);
}

// With a display set that no window can be shown on, the picture goes to
// the terminal, and nothing the display libraries might print reaches it:
// what comes before the picture is what comes without a display at all (the
// terminal's questions).
TEST_F(TerminalScreen, ADeadDisplayLeavesThePictureToTheTerminalWithoutAWord) {
  ASSERT_TRUE(read_until(kEnterAlternate));
  std::string before_picture = output_.substr(0, output_.find(kEnterAlternate));
  end_run();
  for (const DeadDisplay& d : dead_displays()) {
    SCOPED_TRACE(d.name);
    ASSERT_FALSE(d.display.empty());
    std::map<std::string, std::string> env = dead_display_env(d);
    env["XDG_RUNTIME_DIR"] = "";
    launch(env);
    ASSERT_TRUE(read_until(kEnterAlternate));
    ASSERT_TRUE(read_until("\x1b[38;2;0;0;170m"));
    ASSERT_EQ(::write(master_, "x\r", 2), 2);
    ASSERT_TRUE(read_until("screen terminal, line [x]"));
    EXPECT_EQ(output_.substr(0, output_.find(kEnterAlternate)), before_picture);
    for (const char* word : {"error", "XDG_RUNTIME_DIR", "x11", "wayland", "window"}) {
      EXPECT_EQ(output_.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(exit_code(), 0);
    end_run();
    if (d.socket >= 0) ::close(d.socket);
  }
}

// Where libchafa cannot be loaded (here one without its functions is found
// first), the picture is still drawn, in upper half blocks only, after one
// line on standard error that says why; the run goes on as ever.
TEST_F(TerminalScreen, WithoutThePictureEncoderThePictureIsInHalfBlocks) {
  end_run();
  launch({{"LD_LIBRARY_PATH", ETUDES_EMPTY_CHAFA_DIR}});
  ASSERT_TRUE(read_until(kEnterAlternate));
  const std::size_t enter = output_.find(kEnterAlternate);
  EXPECT_NE(output_.substr(0, enter).find(
                "gfx_screen_check: the picture in half blocks only: libchafa.so.0 has no chafa_canvas_config_new\r\n"),
            std::string::npos)
      << output_.substr(0, enter);
  ASSERT_TRUE(read_until(";0;0;170m"));
  ASSERT_TRUE(read_until("\x1b[24;9H"));
  ASSERT_EQ(::write(master_, "x\r", 2), 2);
  ASSERT_TRUE(read_until("screen terminal, line [x]"));
  int halves = 0;
  for (std::size_t at = output_.find(kBlockElement); at != std::string::npos;
       at = output_.find(kBlockElement, at + 1)) {
    EXPECT_EQ(output_[at + 2], '\x80') << "a block element other than the upper half";
    ++halves;
  }
  EXPECT_GT(halves, 100);
  EXPECT_EQ(output_.find("libchafa", enter), std::string::npos);
  EXPECT_EQ(exit_code(), 0);
}

TEST_F(TerminalScreen, EchoComesBackAfterTheScreenCloses) {
  ASSERT_TRUE(read_until("\x1b[0m"));
  termios shown;
  ASSERT_EQ(::tcgetattr(master_, &shown), 0);
  EXPECT_EQ(shown.c_lflag & ECHO, 0u);
  ASSERT_EQ(::write(master_, "x\r", 2), 2);
  ASSERT_TRUE(read_until("line [x]"));
  termios after;
  ASSERT_EQ(::tcgetattr(master_, &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
}

TEST_F(TerminalScreen, ASignalPutsTheTerminalBack) {
  ASSERT_TRUE(read_until("\x1b[0m"));
  ::kill(pid_, SIGTERM);
  ASSERT_TRUE(read_until(kLeaveAlternate));
  EXPECT_EQ(exit_code(), 128 + SIGTERM);
  termios after;
  ASSERT_EQ(::tcgetattr(master_, &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
}

}  // namespace
}  // namespace etudes::gfx
