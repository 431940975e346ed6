// The program end to end: redirected standard input, the console transcript,
// the exit code, and the board on the screen snapshots.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "gfx/font8x8.h"
#include "gfx/palette.h"
#include "gfx/png_file.h"
#include "queenmate/rules.h"
#include "testkit/e2e.h"

namespace etudes::queenmate {
namespace {

using testkit::Result;

// An empty line, then the question.
const std::string kQuestion = "\r\n" + testkit::cp866("Ваш ход (x y)?");
const std::string kRefused = "Error!\r\n";
const std::string kInputEnded = "\r\nInput ended before the game was over.\r\n";

// The user's moves of a whole game, one line each.
const std::vector<std::string> kWholeGame = {"2 2", "1 1", "2 1", "1 1", "2 1", "1 1", "2 1"};

// Enter on the opening position and on the opening move, then each move's
// line followed by an Enter on the position that answers it.
std::string GameInput(const std::vector<std::string>& moves) {
  std::string input = "\r\n\r\n";
  for (const auto& move : moves) input += move + "\r\n\r\n";
  return input;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

Result Play(const std::string& input, std::map<std::string, std::string> env = {}) {
  env.emplace("ETUDES_SCREEN", "offscreen");
  return testkit::run({.program = "queenmate", .input = input, .env = env});
}

TEST(QueenmateEndToEnd, WholeGames) {
  struct Case {
    std::string name;
    std::string input;
    std::string transcript;
  };
  std::vector<std::string> rest(kWholeGame.begin() + 1, kWholeGame.end());
  auto with_first = [&](const std::string& first) {
    std::vector<std::string> moves{first};
    moves.insert(moves.end(), rest.begin(), rest.end());
    return GameInput(moves);
  };
  const std::string whole_game = GameInput(kWholeGame);
  const std::string seven_questions = Repeat(kQuestion, 7);
  const Case cases[] = {
      {"plain", whole_game, seven_questions},
      {"rest of the line dropped", with_first("2 2 9 9"), seven_questions},
      {"a move over two lines", with_first("2\r\n2 7 7"), seven_questions},
      {"own square refused", with_first("3 3\r\n2 2"), kQuestion + kRefused + seven_questions},
      {"queen's row refused", with_first("3 4\r\n2 2"), kQuestion + kRefused + seven_questions},
      {"16-bit values", with_first("65538 -65534"), seven_questions},
      {"no Enter after the mate", whole_game.substr(0, whole_game.size() - 2), seven_questions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Play(c.input);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.transcript);
  }
}

TEST(QueenmateEndToEnd, TokenThatIsNoNumberIsRuntimeError106) {
  const Result r = Play("\r\n\r\n2 x\r\n");
  EXPECT_EQ(r.exit_code, 106);
  ASSERT_EQ(r.out.substr(0, kQuestion.size()), kQuestion);
  EXPECT_TRUE(std::regex_match(r.out.substr(kQuestion.size()),
                               std::regex(testkit::runtime_error_pattern(106))))
      << r.out;
}

TEST(QueenmateEndToEnd, InputThatEndsBeforeTheMateEndsTheRun) {
  struct Case {
    std::string name;
    std::string input;
    std::string transcript;
  };
  const Case cases[] = {
      {"no input", "", kQuestion + kInputEnded},
      {"after a move", GameInput({"2 2"}), kQuestion + kQuestion + kInputEnded},
      {"half a move", "\r\n\r\n2", kQuestion + kRefused + kQuestion + kInputEnded},
      {"at a Ctrl-Z", "\r\n\r\n\x1a" "2 2\r\n", kQuestion + kInputEnded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Play(c.input);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, c.transcript);
  }
  const Result closed = testkit::run(
      {.program = "queenmate", .no_stdin = true, .env = {{"ETUDES_SCREEN", "offscreen"}}});
  EXPECT_EQ(closed.exit_code, 2);
  EXPECT_EQ(closed.out, kQuestion + kInputEnded);
}

TEST(QueenmateEndToEnd, WindowWithoutADisplayIsAGraphicsError) {
  const Result r = testkit::run({.program = "queenmate",
                                 .input = GameInput(kWholeGame),
                                 .env = {{"ETUDES_SCREEN", "window"}},
                                 .unset_env = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Graphics error!\r\n");
}

// ---- The board on the snapshots ----

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCellWidth = 63;
constexpr int kCellHeight = 47;
constexpr int kBlack = 0, kCyan = 3, kBrown = 6, kYellow = 14, kWhite = 15;

// A snapshot as colour indices, row by row (-1 for a colour off the palette).
struct Picture {
  std::vector<int> pixels;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
};

Picture ReadSnapshot(const std::string& path) {
  gfx::RgbImage image;
  Picture picture;
  EXPECT_TRUE(gfx::read_png(path, &image)) << path;
  EXPECT_EQ(image.width, kWidth);
  EXPECT_EQ(image.height, kHeight);
  if (image.width != kWidth || image.height != kHeight) {
    return {std::vector<int>(kWidth * kHeight, -1)};
  }
  const auto& palette = gfx::kPalette;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto entry = std::find(palette.begin(), palette.end(), image.at(x, y));
      const auto index = entry == palette.end() ? -1 : entry - palette.begin();
      picture.pixels.push_back(static_cast<int>(index));
    }
  }
  return picture;
}

// A scratch directory of the test's own, removed with its files at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string name = std::filesystem::temp_directory_path() / "queenmate_snapshots.XXXXXX";
    path_ = ::mkdtemp(name.data()) != nullptr ? name : "";
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// A text written in the built-in font: its glyph pixels are `colour`.
struct Text {
  int x, y, size;
  std::string text;
  int colour;
  bool ink(int px, int py) const {
    const int cell = 8 * size;
    const int dx = px - x;
    const int dy = py - y;
    if (dx < 0 || dy < 0 || dy >= cell || dx >= cell * static_cast<int>(text.size())) return false;
    const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(dx / cell)]);
    return (gfx::kFont8x8[code][dy / size] >> (7 - dx % cell / size)) & 1;
  }
};

// A piece's text at the anchor point of its square, in size 3.
Text Piece(int column, int row, const std::string& text, int colour) {
  return {column * kCellWidth + kCellWidth / 2, row * kCellHeight + kCellHeight / 2, 3, text,
          colour};
}

// The colour every pixel must have: the labels 1 to 8 above the columns and
// left of the rows and the pieces' texts where their glyphs have ink; the cyan
// grid (the vertical lines run on to y = 432, the horizontal ones to
// x = 576); inside the grid each square black or white by the parity of
// x + y; black margins.
void ExpectBoard(const Picture& picture, const std::vector<Text>& pieces) {
  std::vector<Text> texts = pieces;
  for (int k = 1; k <= 8; ++k) {
    texts.push_back({k * kCellWidth + 31, 24, 1, std::to_string(k), kCyan});  // column label
    texts.push_back({32, k * kCellHeight + 23, 1, std::to_string(k), kCyan});  // row label
  }
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool vertical = x % kCellWidth == 0 && x >= 63 && x <= 567 && y >= 47 && y <= 432;
      const bool horizontal = y % kCellHeight == 0 && y >= 47 && y <= 423 && x >= 63 && x <= 576;
      const bool square = x > 63 && x < 567 && y > 47 && y < 423;
      int expected = kBlack;
      if (vertical || horizontal) {
        expected = kCyan;
      } else if (square) {
        expected = (x / kCellWidth + y / kCellHeight) % 2 == 0 ? kBlack : kWhite;
      }
      for (const auto& t : texts) {
        if (t.ink(x, y)) expected = t.colour;
      }
      if (picture.at(x, y) != expected && ++wrong <= 10) {
        ADD_FAILURE() << "pixel (" << x << "," << y << ") has colour " << picture.at(x, y)
                      << ", not " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(QueenmateEndToEnd, BoardOnTheSnapshots) {
  ScratchDir snapshots;
  ASSERT_FALSE(snapshots.path().empty());
  const Result r = Play(GameInput(kWholeGame), {{"ETUDES_SNAPSHOTS", snapshots.path()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // One picture per Enter: the opening position, the opening move, and the
  // answer to each of the seven moves.
  ASSERT_EQ(snapshots.names(),
            (std::vector<std::string>{"0001.png", "0002.png", "0003.png", "0004.png", "0005.png",
                                      "0006.png", "0007.png", "0008.png", "0009.png"}));
  struct Shown {
    std::string snapshot;
    Square user_king, computer_king, queen;
  };
  const Shown shown[] = {
      {"0001.png", {3, 3}, {7, 7}, {1, 8}},  // the opening position
      {"0002.png", {3, 3}, {7, 7}, {1, 4}},  // the opening move
      {"0003.png", {2, 2}, {7, 7}, {4, 3}},  // the first reply
      {"0009.png", {2, 1}, {3, 3}, {2, 2}},  // the mate
  };
  for (const auto& s : shown) {
    SCOPED_TRACE(s.snapshot);
    ExpectBoard(ReadSnapshot(snapshots.path() + "/" + s.snapshot),
                {Piece(s.user_king.x, s.user_king.y, "K", kBrown),
                 Piece(s.computer_king.x, s.computer_king.y, "K", kYellow),
                 Piece(s.queen.x, s.queen.y, "*", kYellow)});
  }
}

}  // namespace
}  // namespace etudes::queenmate
