// The hints on standard error: one plain line where a user at a terminal
// would otherwise be lost, nothing when standard error is no terminal, and
// in both cases the same standard output, files and exit code.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "testkit/e2e.h"

namespace {

using etudes::testkit::Result;
using Launch = etudes::testkit::Run;

constexpr int kNobody = 65534;

// Takes the write permission of the run's directory away; from root the
// run goes to an unprivileged user who owns the directory and its files.
// False when the fault cannot be made here.
bool read_only_directory(Launch& l) {
  auto restrict = [](const std::string& dir) { ::chmod(dir.c_str(), 0555); };
  if (::geteuid() != 0) {
    l.prepare = restrict;
    return true;
  }
  struct stat st {};
  std::string bin = etudes::testkit::program_path(l.program);
  if (::stat(bin.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  l.user_id = kNobody;
  l.prepare = [restrict](const std::string& dir) {
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    for (const char* name : {"data-10.txt"}) {
      ::chown((dir + "/" + name).c_str(), kNobody, kNobody);
    }
    restrict(dir);
  };
  return true;
}

struct Case {
  std::string label;
  Launch launch;
  std::string hint;  // the line expected on standard error; empty: none
  std::function<bool(Launch&)> setup = nullptr;
  friend std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.label; }
};

const std::string kCp866Text = "\x8f\xe0\xa8\xa2\xa5\xe2 \xac\xa8\xe0\r\n";  // "Привет мир"
const std::string kUtf8Text = "Привет мир\r\n";

std::vector<Case> cases() {
  return {
      {"lf_only_lines_of_a_line_reader",
       {.program = "cmdrun", .files = {{"input.txt", "+I5F2B5A.\n"}}},
       "cmdrun: input.txt: lines end with LF only; this program reads lines up to CR LF "
       "(convert with unix2dos)"},
      {"lf_only_lines_cut_into_rooms",
       {.program = "gridsum", .files = {{"input.txt", "10 7 3 2\n1 5 10\n1 7\n"}}},
       "gridsum: input.txt: lines end with LF only; this program reads lines up to CR LF "
       "(convert with unix2dos)"},
      {"lf_only_lines_where_only_numbers_are_read",
       {.program = "bridge", .files = {{"input.txt", "4 17\n1 2 5 10\n"}}}, ""},
      {"crlf_lines", {.program = "cmdrun", .files = {{"input.txt", "+I5F2B5A.\r\n"}}}, ""},
      {"byte_order_mark",
       {.program = "knapsack", .files = {{"rukzak.dat", "\xEF\xBB\xBF" "2\r\n1 2\r\n3 4\r\n"}}},
       "knapsack: rukzak.dat: starts with a UTF-8 byte-order mark; this program reads code "
       "page 866 text (remove it with unix2dos -r, convert with iconv -f UTF-8 -t CP866)"},
      {"utf8_text",
       {.program = "wordhist", .files = {{"data-10.txt", kUtf8Text}}},
       "wordhist: data-10.txt: holds UTF-8 text; this program reads code page 866 (convert "
       "with iconv -f UTF-8 -t CP866)"},
      // One line for the input, none for the scratch copy made from it.
      {"utf8_text_with_lf_only_lines",
       {.program = "linkscan", .files = {{"input.txt", "1\nМир\n<END>\n"}}},
       "linkscan: input.txt: holds UTF-8 text with LF line ends; this program reads code "
       "page 866 with CR LF (convert with iconv -f UTF-8 -t CP866 and unix2dos)"},
      {"utf8_text_in_pages",
       {.program = "linkscan", .files = {{"input.txt", "1\r\nМир\r\n<END>\r\n"}}},
       "linkscan: input.txt: holds UTF-8 text; this program reads code page 866 (convert "
       "with iconv -f UTF-8 -t CP866)"},
      {"code_page_866_text", {.program = "wordhist", .files = {{"data-10.txt", kCp866Text}}}, ""},
      {"missing_file", {.program = "knapsack"},
       "knapsack: cannot open rukzak.dat: No such file or directory"},
      {"directory_for_a_file", {.program = "wordhist", .dirs = {"data-10.txt"}},
       "wordhist: cannot open data-10.txt: Is a directory"},
      {"read_only_directory",
       {.program = "wordhist", .files = {{"data-10.txt", "a bb\r\n"}}},
       "wordhist: cannot create res-10.txt: Permission denied", read_only_directory},
      {"full_standard_output",
       {.program = "cmdrun", .files = {{"input.txt", "+I5F2B5A.\r\n"}}, .stdout_path = "/dev/full"},
       "cmdrun: cannot write standard output: No space left on device"},
      // The program's own message already says what went wrong.
      {"missing_input_of_a_data_file_program", {.program = "cmdrun"}, ""},
      // An error the program finds in the data, not in a file operation.
      {"invalid_number", {.program = "knapsack", .files = {{"rukzak.dat", "2 x\r\n"}}}, ""},
  };
}

class Hints : public testing::TestWithParam<Case> {};

TEST_P(Hints, OnlyAtATerminalAndWithoutChangingTheRun) {
  Launch plain = GetParam().launch;
  if (GetParam().setup && !GetParam().setup(plain)) GTEST_SKIP() << "cannot make the fault here";
  Launch at_terminal = plain;
  at_terminal.stderr_terminal = true;

  Result without = etudes::testkit::run(plain);
  Result with = etudes::testkit::run(at_terminal);
  EXPECT_EQ(without.err, "");
  // The terminal shows each line end as CR LF.
  std::string expected = GetParam().hint.empty() ? "" : GetParam().hint + "\r\n";
  EXPECT_EQ(with.err, expected);
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(with.exit_code, without.exit_code);
  EXPECT_EQ(with.files, without.files);
}

INSTANTIATE_TEST_SUITE_P(Table, Hints, testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
