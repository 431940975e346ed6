#include "wordhist/wordhist.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/program.h"
#include "common/stop.h"
#include "wordhist/parallel_count.h"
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

// Words of 40 bytes (counted nowhere) up to `size` bytes, then blanks to
// make it exactly `size`.
std::string filler(std::size_t size) {
  std::string text;
  while (text.size() + 41 <= size) text += std::string(40, 'f') + " ";
  text.resize(size, ' ');
  return text;
}

constexpr std::size_t kBlock = kCountBlock;

// A text of several blocks (so the helper threads count it): a word of 7
// across the end of the first block, one of 5 across the end of the second,
// a word of 3 just before the Ctrl-Z in the third, words after it.
std::string text_over_blocks() {
  std::string text = filler(kBlock - 3) + "abcdefg ";
  text += filler(2 * kBlock - 2 - text.size()) + "vwxyz ";
  text += filler(2 * kBlock + 100000 - text.size()) + "abc\x1a" + "de fgh ";
  return text + filler(kBlock);
}

TEST(Wordhist, WordsAcrossBlocksAndACtrlZInALaterBlock) {
  Outcome r = run_over(text_over_blocks());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.files["res-10.txt"], chart({"....*.*.................."}));
}

// data-10.txt fails as it is read once `fail_after` bytes are read; reads
// give at most 64 KiB, as from a pipe.
class FailingFiles : public MemoryFiles {
 public:
  explicit FailingFiles(std::size_t fail_after) : fail_after_(fail_after) {}
  std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) override {
    std::unique_ptr<ByteSource> source = MemoryFiles::open_read(name, error);
    if (source) source = std::make_unique<Failing>(std::move(source), fail_after_);
    return source;
  }

 private:
  class Failing : public ByteSource {
   public:
    Failing(std::unique_ptr<ByteSource> source, std::size_t left) : source_(std::move(source)), left_(left) {}
    std::size_t read(char* buf, std::size_t n) override {
      if (left_ == 0) runtime_error_stop(rt::kDiskRead);
      const std::size_t got = source_->read(buf, std::min({n, left_, std::size_t{1} << 16}));
      left_ -= got;
      return got;
    }

   private:
    std::unique_ptr<ByteSource> source_;
    std::size_t left_;
  };
  std::size_t fail_after_;
};

// A read that fails is the run-time error stop 100 in any block, without a
// chart; one that would fail after the Ctrl-Z is never made.
TEST(Wordhist, ReadErrorInAnyBlockUnlessAfterTheCtrlZ) {
  struct FailCase {
    std::size_t fail_after;
    int exit_code;
  };
  const std::size_t ctrl_z = text_over_blocks().find('\x1a');
  const FailCase cases[] = {{0, 100}, {kBlock / 2, 100}, {kBlock + 1, 100}, {ctrl_z, 100}, {ctrl_z + 1, 0}};
  for (const FailCase& c : cases) {
    FailingFiles files(c.fail_after);
    files.files["data-10.txt"] = text_over_blocks();
    MemoryRun r = run_in_memory(run, files);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.fail_after;
    if (c.exit_code == 0) {
      EXPECT_EQ(files.files["res-10.txt"], chart({"....*.*.................."}));
    } else {
      EXPECT_EQ(r.out.rfind("Runtime error 100 at ", 0), 0u) << r.out;
      EXPECT_EQ(files.files.count("res-10.txt"), 0u);
    }
  }
}

}  // namespace
}  // namespace etudes::wordhist
