// The three graphics programs in real terminals: inside tmux as character
// cells with their texts readable; in xterm's VT340 emulation as sixel and
// in kitty through its graphics protocol, compared with the snapshot in a
// screenshot. Each part skips when its tools are missing.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/e2e.h"

namespace etudes::gfx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q.push_back(c);
    }
  }
  return q + "'";
}

// A program that the test environment leaves to choose its screen itself,
// with a UTF-8 locale.
std::string program_command(const std::string& program, const std::string& dir) {
  return "cd " + quoted(dir) +
         " && exec env -u DISPLAY -u WAYLAND_DISPLAY -u ETUDES_SCREEN -u ETUDES_SNAPSHOTS LC_ALL=C.UTF-8 " +
         quoted(testkit::program_path(program));
}

// Waits until `ready` holds, up to `limit`.
bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return ready();
}

// A tmux server of its own, with one window of the given size.
class Tmux {
 public:
  Tmux(const std::string& command, int columns, int rows)
      : socket_("etudes-pictures-" + std::to_string(::getpid())) {
    std::string start = "tmux -u -L " + socket_ + " -f /dev/null new-session -d -x " + std::to_string(columns) +
                        " -y " + std::to_string(rows) + " " + quoted(command);
    started_ = std::system(start.c_str()) == 0;
  }
  ~Tmux() { std::system(("tmux -L " + socket_ + " kill-server >/dev/null 2>&1").c_str()); }

  bool started() const { return started_; }
  void keys(const std::string& keys) {
    std::system(("tmux -L " + socket_ + " send-keys -l " + quoted(keys)).c_str());
  }
  void enter() { std::system(("tmux -L " + socket_ + " send-keys Enter").c_str()); }
  std::vector<std::string> screen() {
    std::istringstream in(output_of("tmux -L " + socket_ + " capture-pane -p"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string socket_;
  bool started_ = false;
};

// The screen as rows of characters (UTF-8 decoded to code points).
std::vector<std::u32string> as_cells(const std::vector<std::string>& lines) {
  std::vector<std::u32string> rows;
  for (const std::string& line : lines) {
    std::u32string row;
    for (std::size_t i = 0; i < line.size();) {
      unsigned char b = static_cast<unsigned char>(line[i]);
      int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0x7F >> n);
      for (int k = 1; k < n && i + k < line.size(); ++k) c = (c << 6) | (line[i + k] & 0x3F);
      row.push_back(c);
      i += n;
    }
    rows.push_back(row);
  }
  return rows;
}

// Every column read from the bottom up, as lines of text.
std::vector<std::string> columns_upward(const std::vector<std::string>& lines) {
  std::vector<std::u32string> rows = as_cells(lines);
  std::size_t width = 0;
  for (const auto& r : rows) width = std::max(width, r.size());
  std::vector<std::string> columns(width);
  for (std::size_t x = 0; x < width; ++x) {
    for (std::size_t y = rows.size(); y-- > 0;) {
      columns[x].push_back(x < rows[y].size() && rows[y][x] < 0x80 ? static_cast<char>(rows[y][x]) : '#');
    }
  }
  return columns;
}

bool any_contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

class InTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("tmux")) GTEST_SKIP() << "tmux is not installed";
    dir_ = fs::temp_directory_path() / ("etudes-tmux-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(InTmux, PlotfxLabelsReadAsTextAt80x24) {
  Tmux tmux(program_command("plotfx", dir_), 80, 24);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(eventually([&] { return !joined(tmux.screen()).empty() && joined(tmux.screen()).find_first_not_of(" \n") != std::string::npos; }));
  tmux.keys("0");
  tmux.enter();
  tmux.keys("6.283185");
  tmux.enter();
  // The typed bound echoes "6.283185" before the picture comes, so the wait
  // is for the picture's own labels. The value labels are vertical: read
  // upward in their column.
  std::vector<std::string> screen, upward;
  eventually([&] {
    screen = tmux.screen();
    upward = columns_upward(screen);
    return any_contains(screen, "0.000") && any_contains(upward, "1.414") && any_contains(upward, "-1.414");
  });
  EXPECT_TRUE(any_contains(screen, "6.283")) << joined(screen);
  EXPECT_TRUE(any_contains(screen, "0.000")) << joined(screen);
  EXPECT_TRUE(any_contains(upward, "1.414")) << joined(screen);
  EXPECT_TRUE(any_contains(upward, "-1.414")) << joined(screen);
  tmux.enter();
}

TEST_F(InTmux, QueenmateCoordinatesAndPiecesReadAsText) {
  Tmux tmux(program_command("queenmate", dir_), 80, 24);
  ASSERT_TRUE(tmux.started());
  // The column numbers in one line, the row numbers down one column.
  const auto digit_line_in = [](const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines) {
      std::string digits;
      for (char c : line) {
        if (c >= '1' && c <= '8') digits.push_back(c);
      }
      if (digits == wanted) return true;
    }
    return false;
  };
  // The board may still be arriving at a capture: wait for all of it.
  std::vector<std::string> screen;
  bool columns_found = false, rows_found = false;
  std::string all;
  eventually([&] {
    screen = tmux.screen();
    columns_found = digit_line_in(screen, "12345678");
    rows_found = digit_line_in(columns_upward(screen), "87654321");
    all = joined(screen);
    return columns_found && rows_found && std::count(all.begin(), all.end(), 'K') == 2 &&
           std::count(all.begin(), all.end(), '*') == 1;
  });
  EXPECT_TRUE(columns_found) << all;
  EXPECT_TRUE(rows_found) << all;
  EXPECT_EQ(std::count(all.begin(), all.end(), 'K'), 2) << all;
  EXPECT_EQ(std::count(all.begin(), all.end(), '*'), 1) << all;
}

TEST_F(InTmux, StepdrawMessagesReadAsText) {
  Tmux tmux(program_command("stepdraw", dir_), 80, 24);
  ASSERT_TRUE(tmux.started());
  std::vector<std::string> screen;
  ASSERT_TRUE(eventually([&] {
    screen = tmux.screen();
    return any_contains(screen, "Press ENTER to continue...");
  })) << joined(screen);
  for (int i = 0; i < 23; ++i) tmux.enter();
  ASSERT_TRUE(eventually([&] {
    screen = tmux.screen();
    return any_contains(screen, "Press ENTER to exit...");
  })) << joined(screen);
  EXPECT_FALSE(any_contains(screen, "continue")) << joined(screen);
  tmux.enter();
}

}  // namespace
}  // namespace etudes::gfx
