#include "wordhist/wordhist.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/program.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::wordhist {
namespace {

// Chart rows written with "." for the filled square, each 25 columns.
std::string chart(const std::vector<std::string>& rows) {
  std::string text;
  for (std::string row : rows) {
    for (char& c : row) c = c == '.' ? '\xfe' : c;
    text += row + "\r\n";
  }
  return text;
}

struct Outcome {
  int exit_code;
  std::string out;
  std::map<std::string, std::string, std::less<>> files;  // the files at the end
};

// A run in memory over `files`.
Outcome run_with(MemoryFiles files) {
  MemoryRun r = run_in_memory(run, files);
  return {r.exit_code, r.out, std::move(files.files)};
}

Outcome run_over(const std::string& text) {
  MemoryFiles files;
  files.files["data-10.txt"] = text;
  return run_with(std::move(files));
}

// The chart replaces a longer one left by an earlier run.
TEST(Wordhist, EndToEnd) {
  auto r = testkit::run({.program = "wordhist",
                         .files = {{"data-10.txt", "a bb cc ddd\r\n"}, {"res-10.txt", std::string(100000, 'q')}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.files["res-10.txt"], chart({".*.......................", "***......................"}));
}

struct Case {
  std::string text;
  std::vector<std::string> rows;
};

TEST(Wordhist, Charts) {
  const Case cases[] = {
      {"a bb cc ddd\r\n",
       {".*.......................",
        "***......................"}},
      {"", {}},
      {" \t\r\n  \n", {}},
      {"word", {}},                        // no separator after the only word
      {"   x ", {"*........................"}},
      {"a a a bb bb ccc ",
       {"*........................",
        "**.......................",
        "***......................"}},
      {std::string(25, 'y') + " " + std::string(26, 'z') + " ab\r\n",
       {".*......................*"}},
      {"end. ", {"...*....................."}},
      {"a\nb\n",
       {"*........................",
        "*........................"}},
      {"\x01\x0b\x0c ", {"..*......................"}},  // control bytes other than the four are letters
      {testkit::cp866("привет мир\r\n"), {"..*..*..................."}},
      {"ab\x1a cd ", {}},                  // the Ctrl-Z ends the data before the separator
      {"ab \x1a" "cd ef ", {".*......................."}},
  };
  for (const auto& c : cases) {
    Outcome r = run_over(c.text);
    EXPECT_EQ(r.exit_code, 0) << c.text;
    EXPECT_EQ(r.out, "") << c.text;
    ASSERT_EQ(r.files.count("res-10.txt"), 1u) << c.text;
    EXPECT_EQ(r.files["res-10.txt"], chart(c.rows)) << c.text;
  }
}

TEST(Wordhist, CountsBeyond16BitsStayTrue) {
  // 65537 words of length 3 (a 16-bit counter would hold 1) and two of
  // length 1.
  std::string text;
  for (int i = 0; i < 65537; ++i) text += "abc ";
  text += "x\r\ny\r\n";
  Outcome r = run_over(text);
  ASSERT_EQ(r.exit_code, 0);
  // Row r marks the columns whose count is more than 65537 - r.
  std::string expected;
  for (int row = 1; row <= 65537; ++row) expected += chart({row >= 65536 ? "*.*......................" : "..*......................"});
  EXPECT_TRUE(r.files["res-10.txt"] == expected);
}

}  // namespace
}  // namespace etudes::wordhist
