// The program: the console transcripts in-process on a memory console and
// the test screens, and the board on the snapshots of the built program.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "gfx/font8x8.h"
#include "queenmate/queenmate.h"
#include "queenmate/rules.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"
#include "testkit/snapshots.h"
#include "testkit/test_screen.h"

namespace etudes::queenmate {
namespace {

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

// The program in-process: the typed lines on a memory console, the board on
// the test screens.
class QueenmateGame : public ::testing::Test {
 protected:
  struct Outcome {
    int exit_code;
    std::string transcript;
  };
  Outcome Play(const std::string& input) {
    testkit::TestScreens screens;
    MemoryConsole console(input);
    MemoryFiles files;
    Io io{console, files};
    const int code = run_program(run, io);
    return {code, console.output()};
  }
};

TEST_F(QueenmateGame, WholeGames) {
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
    const Outcome r = Play(c.input);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.transcript, c.transcript);
  }
}

TEST_F(QueenmateGame, TokenThatIsNoNumberIsRuntimeError106) {
  const Outcome r = Play("\r\n\r\n2 x\r\n");
  EXPECT_EQ(r.exit_code, 106);
  ASSERT_EQ(r.transcript.substr(0, kQuestion.size()), kQuestion);
  EXPECT_TRUE(std::regex_match(r.transcript.substr(kQuestion.size()),
                               std::regex(testkit::runtime_error_pattern(106))))
      << r.transcript;
}

TEST_F(QueenmateGame, InputThatEndsBeforeTheMateEndsTheRun) {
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
    const Outcome r = Play(c.input);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.transcript, c.transcript);
  }
}

// ---- The board on the snapshots ----

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCellWidth = 63;
constexpr int kCellHeight = 47;
constexpr int kBlack = 0, kCyan = 3, kBrown = 6, kYellow = 14, kWhite = 15;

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
void ExpectBoard(const testkit::Picture& picture, const std::vector<Text>& pieces) {
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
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
  const testkit::SnapshotRun run = testkit::run_with_snapshots({
      .program = "queenmate",
      .input = GameInput(kWholeGame),
      .env = {{"ETUDES_SCREEN", "offscreen"}},
  });
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  // One picture per Enter: the opening position, the opening move, and the
  // answer to each of the seven moves.
  ASSERT_EQ(run.names, testkit::snapshot_names(9));
  struct Shown {
    std::size_t snapshot;
    Square user_king, computer_king, queen;
  };
  const Shown shown[] = {
      {0, {3, 3}, {7, 7}, {1, 8}},  // the opening position
      {1, {3, 3}, {7, 7}, {1, 4}},  // the opening move
      {2, {2, 2}, {7, 7}, {4, 3}},  // the first reply
      {8, {2, 1}, {3, 3}, {2, 2}},  // the mate
  };
  for (const auto& s : shown) {
    SCOPED_TRACE(run.names[s.snapshot]);
    ExpectBoard(run.snapshots[s.snapshot],
                {Piece(s.user_king.x, s.user_king.y, "K", kBrown),
                 Piece(s.computer_king.x, s.computer_king.y, "K", kYellow),
                 Piece(s.queen.x, s.queen.y, "*", kYellow)});
  }
}

}  // namespace
}  // namespace etudes::queenmate
