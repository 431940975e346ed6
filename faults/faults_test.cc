// File and console faults for every program, end to end: the input missing,
// unreadable, a directory, or failing as it is read; the output not
// creatable; a full disk or a file size limit; standard output full, closed
// or a broken pipe; standard input closed or ending early. Each run must
// end with the program's own message and exit code or with the run-time
// error stop and its number, in time, without a sanitizer report, and
// without leaving the temporary page copy behind. An output file is either
// not there, or holds the whole result, or (after a failed write) a prefix
// of it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include "testkit/e2e.h"

namespace {

using etudes::testkit::Result;
using Launch = etudes::testkit::Run;

// How a run must end: the program's own code and last console line, or the
// run-time error stop with its number.
struct End {
  int code = 0;
  std::string message;  // the program's message; empty for a stop or silence
  bool stop = false;
};
End own(int code, std::string message = {}) { return {code, std::move(message), false}; }
End stop(int code) { return {code, {}, true}; }

const std::string kCantOpenInput = "Can't open INPUT.TXT to read data!";
const std::string kCantOpenOutput = "Can't open OUTPUT.TXT to write data!";
const std::string kTempFile = "input.$$$";

struct Program {
  std::string name;
  std::string input_file;   // the file it reads; empty for the console programs
  std::string input;        // a good input file
  std::string typed;        // standard input of a good run
  std::string output_file;  // the file it writes; empty when none
  std::string output;       // what a good run writes there
  End missing_input;        // input_file missing
  End unreadable_input;     // input_file a directory or without read permission
  End uncreatable_output;   // output_file a directory
  End read_only_dir;        // the current directory read-only
  End console_fault;        // standard output full, closed or a broken pipe
  friend std::ostream& operator<<(std::ostream& os, const Program& p) { return os << p.name; }
};

const End kDataMissing = own(1, kCantOpenInput);

// Pages A, B and C: A links to B and X, B to a (page A).
const std::string kPages =
    "3\r\nA\r\n<a href=\"B\">b</a>\r\n<A HREF=\"X\">x</A>\r\n<END>\r\n"
    "B\r\nHREF=\"a\"\r\n<END>\r\nC\r\n<END>\r\n";

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Two Enters, then each of the seven moves of a whole game and an Enter.
const std::string kWholeGame =
    "\r\n\r\n2 2\r\n\r\n1 1\r\n\r\n2 1\r\n\r\n1 1\r\n\r\n2 1\r\n\r\n1 1\r\n\r\n2 1\r\n\r\n";

const Program kPrograms[] = {
    {.name = "cmdrun", .input_file = "input.txt", .input = "AAAAAAAAAAAA\r\n", .output_file = "output.txt",
     .output = "11", .missing_input = kDataMissing, .unreadable_input = kDataMissing,
     .uncreatable_output = own(2, kCantOpenOutput), .read_only_dir = own(2, kCantOpenOutput),
     .console_fault = stop(101)},
    {.name = "powlen", .input_file = "input.txt", .input = "2 100\r\n", .output_file = "output.txt",
     .output = "31", .missing_input = kDataMissing, .unreadable_input = kDataMissing,
     .uncreatable_output = own(2, kCantOpenOutput), .read_only_dir = own(2, kCantOpenOutput),
     .console_fault = stop(101)},
    {.name = "linkscan", .input_file = "input.txt", .input = kPages, .output_file = "output.txt",
     .output = "1 1", .missing_input = kDataMissing, .unreadable_input = kDataMissing,
     .uncreatable_output = own(3, kCantOpenOutput),
     .read_only_dir = own(2, "Can't open INPUT.$$$ to write data!"), .console_fault = stop(101)},
    {.name = "gridsum", .input_file = "input.txt", .input = "10 7 3 2\r\n1 5 10\r\n1 7\r\n",
     .output_file = "output.txt", .output = "26 9 35", .missing_input = kDataMissing,
     .unreadable_input = kDataMissing, .uncreatable_output = own(2, kCantOpenOutput),
     .read_only_dir = own(2, kCantOpenOutput), .console_fault = stop(101)},
    {.name = "bridge", .input_file = "input.txt", .input = "3 20\r\n1 2 5\r\n", .output_file = "output.txt",
     .output = "Yes\r\n8", .missing_input = kDataMissing, .unreadable_input = kDataMissing,
     .uncreatable_output = own(2, kCantOpenOutput), .read_only_dir = own(2, kCantOpenOutput),
     .console_fault = stop(101)},
    {.name = "knapsack", .input_file = "rukzak.dat", .input = "2\r\n10 20\r\n5 7\r\n",
     .missing_input = stop(2), .unreadable_input = stop(5), .console_fault = stop(101)},
    {.name = "wordhist", .input_file = "data-10.txt", .input = "a bb cc ddd\r\n", .output_file = "res-10.txt",
     .output = "\xfe*\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\r\n"
               "***\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\r\n",
     .missing_input = stop(2), .unreadable_input = stop(5), .uncreatable_output = stop(5),
     .read_only_dir = stop(5), .console_fault = own(0)},
    {.name = "longmul", .typed = "12\r\n34\r\n", .console_fault = stop(101)},
    {.name = "cubefree", .typed = "10\r\n", .console_fault = stop(101)},
    {.name = "weigh3", .typed = "100\r\n", .console_fault = stop(101)},
    {.name = "plotfx", .typed = "0\r\n6.283185\r\n\r\n", .console_fault = stop(101)},
    {.name = "queenmate", .typed = kWholeGame, .console_fault = stop(101)},
    {.name = "stepdraw", .typed = repeat("\r\n", 24), .console_fault = own(0)},
};

// The programs of the table that pass `filter`.
template <typename Filter>
std::vector<Program> programs_where(Filter filter) {
  std::vector<Program> out;
  std::copy_if(std::begin(kPrograms), std::end(kPrograms), std::back_inserter(out), filter);
  return out;
}

std::vector<Program> all_programs() {
  return programs_where([](const Program&) { return true; });
}

// The table has a row for every program of the build, and no other.
TEST(FaultTable, CoversEveryProgram) {
  std::vector<std::string> listed;
  std::stringstream list(ETUDES_PROGRAM_NAMES);
  for (std::string name; std::getline(list, name, ',');) listed.push_back(name);
  std::vector<std::string> tried;
  for (const Program& p : kPrograms) tried.push_back(p.name);
  std::sort(listed.begin(), listed.end());
  std::sort(tried.begin(), tried.end());
  EXPECT_EQ(tried, listed);
}

// The user that the permission faults run as when the tests run as root
// (root reads and writes whatever the permissions say): nobody.
constexpr int kUnprivilegedUser = 65534;

// Whether a user other than the owner can reach `path` (every directory on
// the way searchable, the file itself executable).
bool reachable_by_others(std::string path) {
  while (!path.empty()) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    auto slash = path.rfind('/');
    if (slash == std::string::npos) break;
    path.resize(slash);
  }
  return true;
}

// Makes a permission fault real: from root the run goes to an unprivileged
// user who owns the scratch directory and its files; `restrict` then takes
// permissions away. False when the fault cannot be made here.
bool with_permissions(Launch& l, std::function<void(const std::string& dir)> restrict) {
  if (::geteuid() != 0) {
    l.prepare = restrict;
    return true;
  }
  const char* tmp = std::getenv("TMPDIR");
  if (!reachable_by_others(etudes::testkit::program_path(l.program)) ||
      !reachable_by_others(tmp && *tmp ? tmp : "/tmp")) {
    return false;
  }
  l.user_id = kUnprivilegedUser;
  l.prepare = [restrict](const std::string& dir) {
    ASSERT_EQ(::chown(dir.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string path = dir + "/" + e->d_name;
        if (e->d_name[0] == '.') continue;
        EXPECT_EQ(::chown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0) << path;
      }
      ::closedir(d);
    }
    restrict(dir);
  };
  return true;
}

class Faults : public ::testing::TestWithParam<Program> {
 protected:
  const Program& program() const { return GetParam(); }

  // A run of the program with its good input and typed lines, changed by `change`.
  template <typename Change>
  Result run(Change change) const {
    Launch r{.program = program().name, .input = program().typed, .timeout_seconds = 30};
    if (!program().input_file.empty()) r.files[program().input_file] = program().input;
    change(r);
    return etudes::testkit::run(r);
  }

  // The run ended as `end` says; `console_seen` is false when standard output
  // could not take the message.
  void expect_end(const Result& r, const End& end, bool console_seen = true) const {
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, end.code) << "out: " << r.out << "\nerr: " << r.err;
    EXPECT_FALSE(r.has_file(kTempFile)) << "the temporary page copy was left behind";
    if (!console_seen) return;
    if (end.stop) {
      EXPECT_TRUE(std::regex_search(r.out, std::regex(etudes::testkit::runtime_error_pattern(end.code) + "$")))
          << r.out;
    } else if (!end.message.empty()) {
      std::string line = end.message + "\r\n";
      EXPECT_TRUE(r.out.size() >= line.size() && r.out.compare(r.out.size() - line.size(), line.size(), line) == 0)
          << r.out;
    }
  }

  enum class Output { kAbsent, kWhole, kAbsentOrWhole, kPrefix };

  // The output file as the run must leave it: absent, the whole good result,
  // either of these, or (after a failed write) a prefix of the result.
  void expect_output(const Result& r, Output expected) const {
    const std::string& name = program().output_file;
    if (name.empty()) return;
    const bool exists = r.has_file(name);
    const std::string content = exists ? r.files.at(name) : std::string();
    switch (expected) {
      case Output::kAbsent:
        EXPECT_FALSE(exists) << name << " was touched";
        break;
      case Output::kWhole:
        EXPECT_TRUE(exists) << name << " is missing";
        EXPECT_EQ(content, program().output);
        break;
      case Output::kAbsentOrWhole:
        if (exists) {
          EXPECT_EQ(content, program().output) << name << " was not written whole";
        }
        break;
      case Output::kPrefix:
        EXPECT_EQ(program().output.compare(0, content.size(), content), 0)
            << name << " holds no prefix of the result: " << content;
        break;
    }
  }

};

// Faults of the file a program reads, and of the file it writes.
class InputFaults : public Faults {};
class OutputFaults : public Faults {};

TEST_P(Faults, GoodRunGivesTheWholeResult) {
  Result r = run([](Launch&) {});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_output(r, Output::kWhole);
  EXPECT_FALSE(r.has_file(kTempFile));
}

TEST_P(InputFaults, MissingInput) {
  Result r = run([&](Launch& l) { l.files.clear(); });
  expect_end(r, program().missing_input);
  EXPECT_TRUE(r.files.empty()) << "a file was created";
}

TEST_P(InputFaults, InputIsADirectory) {
  Result r = run([&](Launch& l) {
    l.files.clear();
    l.dirs.push_back(program().input_file);
  });
  expect_end(r, program().unreadable_input);
  EXPECT_TRUE(r.files.empty()) << "a file was created";
}

TEST_P(InputFaults, InputWithoutReadPermission) {
  std::string name = program().input_file;
  bool possible = true;
  Result r = run([&](Launch& l) {
    possible = with_permissions(l, [name](const std::string& dir) { ::chmod((dir + "/" + name).c_str(), 0); });
  });
  if (!possible) GTEST_SKIP() << "no unprivileged user can reach the program";
  expect_end(r, program().unreadable_input);
  expect_output(r, Output::kAbsent);
}

// The input opens but cannot be read: the memory of the reading process
// itself, read from its start, which no process has mapped.
TEST_P(InputFaults, InputReadFails) {
  std::string name = program().input_file;
  Result r = run([&](Launch& l) {
    l.files.clear();
    l.prepare = [name](const std::string& dir) { ASSERT_EQ(::symlink("/proc/self/mem", (dir + "/" + name).c_str()), 0); };
  });
  expect_end(r, stop(100));
  expect_output(r, Output::kAbsent);
}

TEST_P(OutputFaults, OutputIsADirectory) {
  Result r = run([&](Launch& l) { l.dirs.push_back(program().output_file); });
  expect_end(r, program().uncreatable_output);
}

TEST_P(OutputFaults, CurrentDirectoryReadOnly) {
  bool possible = true;
  Result r = run([&](Launch& l) {
    possible = with_permissions(l, [](const std::string& dir) { ::chmod(dir.c_str(), 0555); });
  });
  if (!possible) GTEST_SKIP() << "no unprivileged user can reach the program";
  expect_end(r, program().read_only_dir);
  expect_output(r, Output::kAbsent);
}

TEST_P(OutputFaults, OutputFileOnAFullDevice) {
  std::string name = program().output_file;
  Result r = run([&](Launch& l) {
    l.prepare = [name](const std::string& dir) { ASSERT_EQ(::symlink("/dev/full", (dir + "/" + name).c_str()), 0); };
  });
  expect_end(r, stop(101));
}

TEST_P(OutputFaults, NoRoomForAnyFile) {
  Result r = run([](Launch& l) { l.file_size_limit = 0; });
  expect_end(r, stop(101));
  expect_output(r, Output::kPrefix);
}

TEST_P(OutputFaults, OutputFileLargerThanTheLimit) {
  // One byte short of the result (the page copy of linkscan is larger than
  // its result and fails first).
  if (program().name == "linkscan") GTEST_SKIP() << "the page copy fails first";
  Result r = run([&](Launch& l) { l.file_size_limit = static_cast<long>(program().output.size()) - 1; });
  expect_end(r, stop(101));
  ASSERT_TRUE(r.has_file(program().output_file));
  EXPECT_EQ(r.files.at(program().output_file), program().output.substr(0, program().output.size() - 1));
}

TEST_P(Faults, StandardOutputOnAFullDevice) {
  Result r = run([](Launch& l) { l.stdout_path = "/dev/full"; });
  expect_end(r, program().console_fault, false);
  expect_output(r, Output::kAbsentOrWhole);
}

TEST_P(Faults, StandardOutputClosed) {
  Result r = run([](Launch& l) { l.close_stdout = true; });
  expect_end(r, program().console_fault, false);
  expect_output(r, Output::kAbsentOrWhole);
}

TEST_P(Faults, StandardOutputABrokenPipe) {
  Result r = run([](Launch& l) { l.broken_pipe_stdout = true; });
  expect_end(r, program().console_fault, false);
  expect_output(r, Output::kAbsentOrWhole);
}

// However the typed input ends, every program ends in time.
TEST_P(Faults, StandardInputClosed) {
  Result r = run([](Launch& l) {
    l.input.clear();
    l.no_stdin = true;
  });
  EXPECT_FALSE(r.timed_out);
  EXPECT_LT(r.exit_code, 128) << "ended by a signal";
}

TEST_P(Faults, StandardInputEndsEarly) {
  Result r = run([](Launch& l) { l.input = l.input.substr(0, l.input.size() / 2); });
  EXPECT_FALSE(r.timed_out);
  EXPECT_LT(r.exit_code, 128) << "ended by a signal";
}

const auto kName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Programs, Faults, ::testing::ValuesIn(all_programs()), kName);
INSTANTIATE_TEST_SUITE_P(Programs, InputFaults,
                         ::testing::ValuesIn(programs_where([](const Program& p) { return !p.input_file.empty(); })),
                         kName);
INSTANTIATE_TEST_SUITE_P(Programs, OutputFaults,
                         ::testing::ValuesIn(programs_where([](const Program& p) { return !p.output_file.empty(); })),
                         kName);

// The page copy of linkscan cannot be created: its own message and code.
TEST(LinkscanFaults, TemporaryFileIsADirectory) {
  Result r = etudes::testkit::run({.program = "linkscan", .files = {{"input.txt", kPages}}, .dirs = {kTempFile}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "Can't open INPUT.$$$ to write data!\r\n");
  EXPECT_FALSE(r.has_file("output.txt"));
}

}  // namespace
