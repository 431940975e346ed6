/*
 * Checks the link scan in process over files held in memory, and in two tests by running the built
 * program. Tests on the fixture go through run_with, which starts from an empty directory and
 * leaves its files and console text in the fixture, so the checks after a call see that run alone.
 * The block-size test passes its size through a global variable.
 */
#include "linkscan/linkscan.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::linkscan {
namespace {

// Lines joined with CR LF, each line ended.
std::string lines(const std::vector<std::string>& ls) {
  std::string t;
  for (const auto& l : ls) t += l + "\r\n";
  return t;
}

// Runs linkscan over `files` with a memory console; returns the exit code.
int run_in_memory(MemoryFiles& files, std::string* console_output = nullptr) {
  MemoryRun r = etudes::run_in_memory(run, files);
  if (console_output) *console_output = r.out;
  return r.exit_code;
}

// linkscan run in-process over a directory in memory.
class LinkscanRun : public ::testing::Test {
 protected:
  // Runs linkscan over a fresh directory holding input.txt with `input` and
  // the `more` files; returns the exit code, the console output is in `out`.
  int run_with(const std::string& input, std::map<std::string, std::string> more = {}) {
    files = MemoryFiles{};
    for (auto& [name, bytes] : more) files.files[name] = bytes;
    files.files["input.txt"] = input;
    return run_in_memory(files, &out);
  }
  std::string output() { return files.files["output.txt"]; }
  bool has_copy() const { return files.files.count(std::string(kScratchFile)) != 0; }

  MemoryFiles files;
  std::string out;
};

struct Case {
  const char* what;
  std::string input;
  std::string output;
};

TEST_F(LinkscanRun, Pages) {
  // Longer than the 32 characters kept: the link of all 40 matches no name, the one of 32 finds
  // the cut name, and C gets no link, hence 1 1.
  const std::string long_name(40, 'N');
  // In the first case X names no page: 1 broken. B links only to page 1, which is outside 2 to N,
  // and C gets no link: 1 unreferenced. 65537 keeps 1 in 16 bits. Where a LF alone ends no line,
  // href="B" shares its line with <END> and is not scanned, so B stays unreferenced.
  const Case cases[] = {
      {"links to B and X, a lower-case link to page 1",
       lines({"3", "A", "<a href=\"B\">b</a>", "<A HREF=\"X\">x</A>", "<END>", "B", "<a href=\"a\">",
              "<END>", "C", "<END>"}),
       "1 1"},
      {"a lower-case link matches an upper-cased name",
       lines({"2", "a", "<a href=\"b\">", "<end>", "b", "<End>"}), "0 0"},
      {"only the first link of a line counts",
       lines({"2", "A", "<a href=\"B\"><a href=\"X\">", "<a href=\"X\"><a href=\"B\">", "<END>", "B", "<END>"}),
       "1 0"},
      {"the end line is not scanned",
       lines({"2", "A", "<a href=\"X\"> <END> <a href=\"B\">", "B", "<END>"}), "0 1"},
      {"an empty page leaves the next pages alone",
       lines({"3", "A", "<END>", "B", "href=\"C\"", "<END>", "C", "<END>"}), "0 1"},
      {"two quotes in a row: an empty link, broken", lines({"1", "A", "href=\"\"", "<END>"}), "1 0"},
      {"an empty link matches an empty name", lines({"2", "A", "href=\"\"", "<END>", "", "<END>"}), "0 0"},
      {"blanks around the equals sign", lines({"2", "A", "HREF  =  \"B\"", "<END>", "B", "<END>"}), "0 0"},
      {"a quote right after HREF is missed", lines({"2", "A", "<a HREF\"X\"B\">", "<END>", "B", "<END>"}), "0 0"},
      {"a link to itself references the page", lines({"2", "A", "<END>", "B", "href=\"B\"", "<END>"}), "0 0"},
      {"one page", lines({"1", "A", "href=\"A\"", "<END>"}), "0 0"},
      {"a broken target counts once per line",
       lines({"1", "A", "href=\"X\"", "href=\"X\" href=\"Y\"", "href=\"X\"", "<END>"}), "3 0"},
      {"the first of two equal names takes the links",
       lines({"3", "A", "href=\"B\"", "<END>", "B", "<END>", "B", "<END>"}), "0 1"},
      {"a name is cut to 32 characters",
       lines({"3", "A", "href=\"" + long_name + "\"", "href=\"" + long_name.substr(0, 32) + "\"", "<END>",
              long_name, "<END>", "C", "<END>"}),
       "1 1"},
      {"blanks belong to names", lines({"2", "A", "href=\"B\"", "<END>", "B ", "<END>"}), "1 1"},
      {"letters beyond ASCII keep their case",
       lines({"2", "A", "href=\"" + testkit::cp866("СТР") + "\"", "<END>", testkit::cp866("стр"), "<END>"}),
       "1 1"},
      {"the rest of the page count's line is skipped", lines({"2 pages follow", "A", "<END>", "B", "<END>"}), "0 1"},
      {"the page count keeps 16 bits", lines({"65537", "A", "href=\"X\"", "<END>"}), "1 0"},
      {"a LF alone ends no line", lines({"2", "A", "href=\"B\"\n<END>", "B", "<END>"}), "0 1"},
      {"nothing after the last end line is read",
       lines({"1", "A", "<END>", "href=\"X\"", "junk without end"}) + "\x1a", "0 0"},
      {"the last end line may lack its line end", "1\r\nA\r\nhref=\"X\"\r\n<END>", "1 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_with(c.input), 0) << c.what;
    EXPECT_EQ(out, "See the OUTPUT.TXT\r\n") << c.what;
    EXPECT_EQ(output(), c.output) << c.what;
    EXPECT_FALSE(has_copy()) << c.what;
  }
}

// After 250 characters of pad, HREF takes 251 to 254 and the equals sign 255, so both quotes fall
// off. Six more dots make 256 and push all that follows out of the line. With the end mark lost
// that way, page A stays open, its next line adds the broken X, and B has no link: 1 1.
TEST_F(LinkscanRun, LongLinesAreCutAndTheirRestSkipped) {
  const std::string pad(250, '.');
  const Case cases[] = {
      // The link starts within the first 255 characters but closes beyond them.
      {"a link cut at the end of the line", lines({"1", "A", pad + "HREF=\"X\"", "<END>"}), "0 0"},
      // The rest of a long line is no line of its own.
      {"the rest is skipped", lines({"1", "A", pad + "......HREF=\"X\"", "<END>"}), "0 0"},
      {"an end mark beyond 255 closes nothing",
       lines({"2", "A", pad + "......<END>", "href=\"X\"", "<END>", "B", "<END>"}), "1 1"},
      {"a long name line", lines({"2", "A" + pad + "<END>", "href=\"X\"", "<END>", "B", "<END>"}), "1 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_with(c.input), 0) << c.what;
    EXPECT_EQ(output(), c.output) << c.what;
  }
}

// The page is named A, so any of these texts taken as a link would be broken and give 1 0. In
// HREF"X" the first quote is passed over and only one is left; a quote before HREF does not count.
TEST_F(LinkscanRun, HrefWithoutBothQuotesIsNoLink) {
  for (const std::string line : {"HREF", "HREF=", "HREF=\"", "HREF=X", "HREF=\"X", "X\"HREF=\"", "HREF\"X\""}) {
    EXPECT_EQ(run_with(lines({"1", "A", line, "<END>"})), 0) << line;
    EXPECT_EQ(output(), "0 0") << line;
  }
}

// 100 is the largest page count accepted, and the 40000 plain lines of page 1 are more than a
// signed 16-bit counter can hold.
TEST_F(LinkscanRun, HundredPagesAndMoreThan32767Lines) {
  std::vector<std::string> ls{"100"};
  for (int p = 1; p <= 100; ++p) {
    ls.push_back("P" + std::to_string(p));
    if (p == 1) {
      for (int k = 0; k < 40000; ++k) ls.push_back("line " + std::to_string(k));
      for (int q = 2; q < 100; ++q) ls.push_back("href=\"p" + std::to_string(q) + "\"");
      ls.push_back("href=\"nowhere\"");
    }
    ls.push_back("<END>");
  }
  EXPECT_EQ(run_with(lines(ls)), 0);
  EXPECT_EQ(output(), "1 1");  // page 100 is not linked to
  EXPECT_FALSE(has_copy());
}

// 65536 keeps 0 in 16 bits and is refused like 0. The empty entry gives an input.txt of no bytes,
// not a blank first line. The old output.txt must survive a refused run.
TEST_F(LinkscanRun, PageCountOutsideOneToHundredIsRefused) {
  for (const std::string first : {"0", "-1", "101", "", "65536"}) {
    EXPECT_EQ(run_with(first.empty() ? "" : lines({first, "A", "<END>"}), {{"output.txt", "old"}}), kExitBadInput)
        << first;
    EXPECT_EQ(out, std::string(kBadPageCount) + "\r\n") << first;
    EXPECT_EQ(output(), "old") << first;
    EXPECT_FALSE(has_copy()) << first;
  }
}

TEST_F(LinkscanRun, InputEndingBeforeEveryPageIsClosedIsRefused) {
  // `page` is the first page left open, which the message must name. A Ctrl-Z right after <END>
  // still lets page 1 close, so page 2 is named; the half mark <EN closes nothing.
  const struct {
    std::string input;
    int page;
  } cases[] = {
      {"2\r\n", 1},
      {"2\r\nA", 1},
      {"2\r\nA\r\n", 1},
      {"2\r\nA\r\nhref=\"B\"\r\n", 1},
      {"2\r\nA\r\n<END>\r\n", 2},
      {"2\r\nA\r\n<END>\r\nB\r\n<EN", 2},
      {"2\r\nA\r\n<END>\r\nB\r\n\x1a<END>\r\n", 2},  // a Ctrl-Z ends the input
      {"2\r\nA\r\n<END>\x1a\r\nB\r\n<END>\r\n", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_with(c.input, {{"output.txt", "old"}}), kExitBadInput) << c.input;
    EXPECT_EQ(out, unclosed_page_message(c.page) + "\r\n") << c.input;
    EXPECT_EQ(output(), "old") << c.input;
    EXPECT_FALSE(has_copy()) << c.input;
  }
  // Spelled out here because the loop takes its expected text from this function and would not
  // notice a changed wording.
  EXPECT_EQ(unclosed_page_message(2), "INPUT.TXT ends before page 2 is closed by <END>!");
}

const std::string kTwoPages = lines({"2", "A", "href=\"B\"", "<END>", "B", "<END>"});

TEST_F(LinkscanRun, ExistingCopyIsEmptiedAndRemoved) {
  EXPECT_EQ(run_with(kTwoPages, {{"input.$$$", "old copy"}}), 0);
  EXPECT_EQ(output(), "0 0");
  EXPECT_FALSE(has_copy());
  // `removed` holds the bytes the file had when it was deleted, so this shows that nothing of the
  // old copy is left in the new one.
  EXPECT_EQ(files.removed["input.$$$"], "A\r\nHREF=\"B\"\r\n<END>\r\nB\r\n<END>\r\n");
}

// The built program, on pages with a broken link and an unreferenced page.
TEST(Linkscan, EndToEnd) {
  // The pages are those of the first case of Pages, so the built program must give the same 1 1.
  auto r = testkit::run(
      {.program = "linkscan",
       .files = {{"input.txt", lines({"3", "A", "<a href=\"B\">b</a>", "<A HREF=\"X\">x</A>", "<END>", "B",
                                      "<a href=\"a\">", "<END>", "C", "<END>"})}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n");
  EXPECT_EQ(r.files["output.txt"], "1 1");
  EXPECT_FALSE(r.has_file("input.$$$"));
}

// A copy of a few blocks, each larger than the output's buffer, that the
// disk does not take whole, of pages that are closed or not, the room
// running out in each block in turn (the last one is written while the end
// of the input is met): the failed write of the copy ends the run, as it
// came first.
TEST(Linkscan, AFailedWriteOfTheCopyEndsTheRunBeforeTheEndOfTheInputIsJudged) {
  // The lines come to 488890 bytes (20000 times 20, plus 88890 digits), so the room goes from
  // 50000 to 450000 and is always less than the copy needs.
  std::string many_lines;
  for (int i = 0; i < 20000; ++i) many_lines += "line " + std::to_string(i) + " <a href=\"A\">\r\n";
  for (const bool closed : {true, false}) {
    for (long room = 50000; room < static_cast<long>(many_lines.size()); room += 50000) {
      auto r = testkit::run({.program = "linkscan",
                             .files = {{"input.txt", "1\r\nA\r\n" + many_lines + (closed ? "<END>\r\n" : "")}},
                             .file_size_limit = room});
      const std::string where = (closed ? "closed, room " : "unclosed, room ") + std::to_string(room);
      EXPECT_EQ(r.exit_code, 101) << where << ": " << r.out;
      // The whole output has to match, not a part of it, so a refusal printed before the run-time
      // error would fail here.
      EXPECT_TRUE(std::regex_match(r.out, std::regex(testkit::runtime_error_pattern(101))))
          << where << ", nothing before it: " << r.out;
      EXPECT_FALSE(r.has_file("input.$$$")) << where;
      EXPECT_FALSE(r.has_file("output.txt")) << where;
    }
  }
}

// The function handed to run_program takes only an Io, so the block size reaches run_in_blocks
// through this variable; set it before each run.
std::size_t g_block = 0;
int run_in_g_blocks(Io& io) { return run_in_blocks(io, g_block); }

TEST(Linkscan, EveryBlockSizeGivesTheSameCopyAndCounts) {
  // Lines of every kind meet the block ends: CR alone, LF alone, cut lines,
  // lower-case marks, a CR LF split between blocks, a Ctrl-Z after the end.
  const std::string pad(300, 'x');
  // A CR alone ends a line, so href="C" in page 1 is a line of its own and finds page 3. A LF
  // alone does not, so href="q" comes second on the line of href = "a" and is not counted. The
  // <END> after 300 x is cut off, which keeps page 3 open for its link to B.
  const std::string input =
      lines({"3", "A", "<a href=\"b\">" + pad, "x\rhref=\"C\"\r", "<end>", "b" + pad, "href = \"a\"\n\nhref=\"q\"", "<END>"}) +
      "c\r\r\n" + pad + "<END>\rhref=\"B\"\r<eNd>\r\n\x1ajunk";
  // Page 2's name is cut to "B" and 31 x, so both links to B are broken;
  // nothing links to page 2.
  MemoryFiles reference;
  reference.files["input.txt"] = input;
  ASSERT_EQ(run_in_memory(reference), 0);
  EXPECT_EQ(reference.files["output.txt"], "2 1");
  // Blocks of 1 split every CR LF pair and every mark; 255 and 256 are kLineCapacity and one more.
  for (std::size_t block : {1, 2, 3, 5, 64, 65, 255, 256, 1000}) {
    MemoryFiles files;
    files.files["input.txt"] = input;
    g_block = block;
    MemoryConsole console;
    Io io{console, files};
    EXPECT_EQ(run_program(run_in_g_blocks, io), 0) << block;
    EXPECT_EQ(files.files["output.txt"], "2 1") << block;
    EXPECT_EQ(files.removed["input.$$$"], reference.removed["input.$$$"]) << block;
  }
}

TEST(Linkscan, CopyIsUpperCasedAndRemovedBeforeOutputIsCreated) {
  MemoryFiles files;
  files.files["input.txt"] =
      "2 pages\r\nPage a\r\n<a href=\"b\">\xa0\xe0\r\n" + std::string(300, 'x') + "\r\n<end>\r\nB\r\n<END>\r\nmore\r\n";
  EXPECT_EQ(run_in_memory(files), 0);
  // The copy is gone before output.txt is created, so a run that fails at any step up to the
  // removal has not yet touched an earlier output.txt.
  EXPECT_EQ(files.log, (std::vector<std::string>{"open input.txt", "create input.$$$", "open input.$$$",
                                                  "remove input.$$$", "create output.txt"}));
  // The copy starts at the first name line and stops at the last end line needed: the page count
  // and `more` are not in it. 300 x become 255 X.
  EXPECT_EQ(files.removed["input.$$$"], "PAGE A\r\n<A HREF=\"B\">\xa0\xe0\r\n" + std::string(255, 'X') +
                                    "\r\n<END>\r\nB\r\n<END>\r\n");
  EXPECT_EQ(files.files["output.txt"], "0 0");
}

TEST(Linkscan, FailuresOfTheCopyAreRuntimeErrorsAndLeaveNoCopy) {
  MemoryFiles unreadable;
  unreadable.files["input.txt"] = kTwoPages;
  unreadable.unreadable.insert(std::string(kScratchFile));
  std::string out;
  EXPECT_EQ(run_in_memory(unreadable, &out), 5);
  // 5 is also the value of kExitScratchIsInput, so the text must show that this is the run-time
  // error.
  EXPECT_TRUE(std::regex_search(out, std::regex(testkit::runtime_error_pattern(5)))) << out;
  // The copy had been created when opening it failed; the guard deletes it while the stop unwinds.
  EXPECT_EQ(unreadable.files.count(std::string(kScratchFile)), 0u);
  EXPECT_EQ(unreadable.files.count("output.txt"), 0u);

  MemoryFiles stuck;
  stuck.files["input.txt"] = kTwoPages;
  stuck.unremovable.insert(std::string(kScratchFile));
  EXPECT_EQ(run_in_memory(stuck), 5);
  EXPECT_EQ(stuck.files.count("output.txt"), 0u);
}

TEST(LinkTarget, Rules) {
  EXPECT_EQ(link_target("<A HREF=\"B\">"), "B");
  // An empty link differs from no link: it is looked up and can match an empty name.
  EXPECT_EQ(link_target("HREF=\"\""), "");
  EXPECT_EQ(link_target("HREF\"X\"B\""), "B");
  EXPECT_EQ(link_target("HREF=\"A B\" HREF=\"C\""), "A B");
  EXPECT_EQ(link_target("href=\"B\""), std::nullopt);  // the line is upper-cased first
  EXPECT_EQ(link_target("HREF=\"B"), std::nullopt);
  EXPECT_EQ(link_target("\"B\" HREF"), std::nullopt);
}

}  // namespace
}  // namespace etudes::linkscan
