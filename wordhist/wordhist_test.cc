#include "wordhist/wordhist.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "testkit/e2e.h"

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

struct Case {
  std::string text;
  std::vector<std::string> rows;
};

TEST(Wordhist, ChartsEndToEnd) {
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
    auto r = testkit::run({.program = "wordhist", .files = {{"data-10.txt", c.text}}});
    EXPECT_EQ(r.exit_code, 0) << c.text;
    EXPECT_EQ(r.out, "") << c.text;
    ASSERT_TRUE(r.has_file("res-10.txt")) << c.text;
    EXPECT_EQ(r.files["res-10.txt"], chart(c.rows)) << c.text;
  }
}

TEST(Wordhist, CountsBeyond16BitsStayTrue) {
  // 65537 words of length 3 (a 16-bit counter would hold 1) and two of
  // length 1.
  std::string text;
  for (int i = 0; i < 65537; ++i) text += "abc ";
  text += "x\r\ny\r\n";
  auto r = testkit::run({.program = "wordhist", .files = {{"data-10.txt", text}}});
  ASSERT_EQ(r.exit_code, 0);
  // Row r marks the columns whose count is more than 65537 - r.
  std::string expected;
  for (int row = 1; row <= 65537; ++row) expected += chart({row >= 65536 ? "*.*......................" : "..*......................"});
  EXPECT_TRUE(r.files["res-10.txt"] == expected);
}

TEST(Wordhist, AnOldChartIsReplaced) {
  auto r = testkit::run({.program = "wordhist",
                         .files = {{"data-10.txt", "a "}, {"res-10.txt", std::string(100000, 'q')}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.files["res-10.txt"], chart({"*........................"}));
}

struct Failure {
  const char* what;
  testkit::Run run;
  int code;
};

TEST(Wordhist, FileFailuresAreRuntimeErrorStops) {
  const Failure failures[] = {
      {"no data-10.txt", {.program = "wordhist"}, 2},
      {"data-10.txt is a directory", {.program = "wordhist", .dirs = {"data-10.txt"}}, 5},
      {"res-10.txt is a directory",
       {.program = "wordhist", .files = {{"data-10.txt", "a "}}, .dirs = {"res-10.txt"}}, 5},
      {"res-10.txt cannot grow",
       {.program = "wordhist", .files = {{"data-10.txt", "a "}}, .file_size_limit = 0}, 101},
  };
  for (const auto& f : failures) {
    auto r = testkit::run(f.run);
    EXPECT_EQ(r.exit_code, f.code) << f.what;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(f.code)))) << f.what << ": " << r.out;
  }
  auto r = testkit::run({.program = "wordhist"});
  EXPECT_FALSE(r.has_file("res-10.txt")) << "nothing is created without a text";
}

}  // namespace
}  // namespace etudes::wordhist
