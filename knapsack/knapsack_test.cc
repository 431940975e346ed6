/*
 * Checks the program from the text of its data file to its console output and exit code. The table
 * tests put a string into in-memory files, call run through the test kit and compare what comes
 * out. Two tests start the built program instead: one for a plain result, the other at a
 * pseudo-terminal, where it waits for the progress line and then interrupts the search.
 */
#include "knapsack/knapsack.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "common/program.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"
#include "testkit/pty_session.h"

namespace etudes::knapsack {
namespace {

// What a run in memory did: its exit code, its console output and its calls
// on the files.
struct Outcome {
  int exit_code;
  std::string out;
  std::vector<std::string> log;
};

Outcome run_in_memory(MemoryFiles files) {
  MemoryRun r = etudes::run_in_memory(run, files);
  // The log is taken after the run, when it holds the calls the run made on these files.
  return {r.exit_code, r.out, files.log};
}

Outcome run_with(const std::string& data) {
  MemoryFiles files;
  files.files["rukzak.dat"] = data;
  return run_in_memory(std::move(files));
}

std::string repeated(const std::string& number, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += number + "\r\n";
  return text;
}

struct Case {
  const char* what;
  std::string data;
  std::string out;
};

// The weights 10 and 20 reach exactly 30, which is not below the capacity, so the better single
// item gives 7.
TEST(Knapsack, EndToEnd) {
  auto r = testkit::run({.program = "knapsack", .files = {{"rukzak.dat", "2\r\n10 20\r\n5 7\r\n"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "    7.00\r\n");
  EXPECT_EQ(r.files.size(), 1u);  // nothing created
}

TEST(Knapsack, Results) {
  // Some results by hand: 65538 keeps 65538 - 65536 = 2 as N. In the exact decimals case 9.9 + 0.2
  // + 9.9 = 20 is worth 5 + 3 + 9 = 17, while the load worth 20 weighs exactly 30 and is refused.
  // With 99 items of 0.1, 98 of them and the 20.1 weigh 29.9 and give 98 + 50 = 148. For halves,
  // 59 items weigh 29.5 and give 59 x 1.5 = 88.5.
  const Case cases[] = {
      {"10 and 20 never go together", "2\r\n10 20\r\n5 7\r\n", "    7.00\r\n"},
      {"the better of two by half a unit", "2\r\n10 25\r\n10 10.5\r\n", "   10.50\r\n"},
      {"nothing fits", "3\r\n30 31 40\r\n9 9 9\r\n", "    0.00\r\n"},
      {"a short file reads zeros", "3\r\n10\r\n", "    0.00\r\n"},
      {"a short file keeps what it has", "3\r\n10 5 5\r\n4", "    4.00\r\n"},
      {"decimals and exponents", "2\r\n5 5\r\n12.5 1.25E1\r\n", "   25.00\r\n"},
      {"exactly eight characters", "2\r\n1 2\r\n9999.5 0.5\r\n", "10000.00\r\n"},
      {"longer results in full", "2\r\n1 2\r\n12345.5 98765.25\r\n", "111110.75\r\n"},
      {"rounding at the second decimal", "2\r\n1 40\r\n2.675 1\r\n", "    2.68\r\n"},
      {"line structure does not matter", "2\t1\n1\n\n 3\x01" "4", "    7.00\r\n"},
      {"Ctrl-Z ends the data", "2 1 1 3\x1a 4", "    3.00\r\n"},
      {"nothing after the last value is read", "2 1 1 1 1 rest", "    2.00\r\n"},
      {"N as a hexadecimal token", "$2 1 1 1 1", "    2.00\r\n"},
      {"N keeps its low 16 bits", "65538 1 1 2 3", "    5.00\r\n"},
      // Decimals that binary cannot hold: with the rounding of double sums
      // 0.2 + 9.9 + 19.9 would stay below 30; exactly it is 30.
      {"decimals are exact", "4\r\n9.9 0.2 9.9 19.9\r\n5 3 9 8\r\n", "   17.00\r\n"},
      {"99 x 0.1 and one of 20.1", "100\r\n" + repeated("0.1", 99) + "20.1\r\n" + repeated("1", 99) + "50\r\n",
       "  148.00\r\n"},
      {"a weight far beyond 30", "3 2 6 1e36 1 2 6", "    3.00\r\n"},
      {"a token below the Real range keeps its value", "3 -1e-50 15 15 1 2 4", "    7.00\r\n"},
      {"negative values follow the steps", "2 1 1 -5 3", "    0.00\r\n"},
      {"negative zeros", "2 -0 1 -0 -0", "    0.00\r\n"},
      // 100 items that all fit in any 29 of them: about 10^25 loads for the
      // search, so the answer comes from the exact engine.
      {"a hundred whole items", "100\r\n" + repeated("1", 100) + repeated("2", 100), "   58.00\r\n"},
      {"a hundred halves", "100\r\n" + repeated("0.5", 100) + repeated("1.5", 100), "   88.50\r\n"},
  };
  for (const Case& c : cases) {
    Outcome r = run_with(c.data);
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    // The whole log is compared, so a second open or any other logged call fails the case too.
    EXPECT_EQ(r.log, std::vector<std::string>{"open rukzak.dat"}) << c.what;  // nothing created
  }
}

TEST(Knapsack, ItemCountOutOfRangeIsCode1WithoutOutput) {
  // 65535 wraps to -1 in 16 bits and so falls below 2. The literal after \x1a is split because the
  // digit 2 would otherwise be read as part of the hexadecimal escape.
  for (const char* data : {"1 5 5", "0", "-3 1 1 1", "101 1 1", "", "\x1a" "2 1 1 1 1", "65535 1 1"}) {
    Outcome r = run_with(data);
    EXPECT_EQ(r.exit_code, kExitBadCount) << data;
    EXPECT_EQ(r.out, "") << data;
  }
}

TEST(Knapsack, FailuresAreRuntimeErrorStops) {
  struct Failure {
    const char* what;
    const char* data;  // rukzak.dat; nullptr when there is none
    int code;
    bool unreadable = false;
  };
  // The value 1e39 already fails as a token (106), whereas 1.7e38 is a good token twice over and
  // fails only when the search or engine forms 3.4e38 (205).
  const Failure failures[] = {
      {"no rukzak.dat", nullptr, 2},
      {"rukzak.dat cannot be read", "2 1 1 1 1", 5, true},
      {"a bad count", "two 1 1 1 1", 106},
      {"a bad weight", "2 1 1,5 1 1", 106},
      {"a value beyond the Real range", "2 1 1 1 1e39", 106},
      {"a sum beyond the Real range", "2 1 1 1.7e38 1.7e38", 205},
      {"a weight sum beyond it", "2 -1.7e38 -1.7e38 1 1", 205},
  };
  for (const Failure& f : failures) {
    MemoryFiles files;
    // A null data pointer leaves the file out altogether, which differs from an empty file: that
    // one opens and fails on its count.
    if (f.data != nullptr) files.files["rukzak.dat"] = f.data;
    if (f.unreadable) files.unreadable.insert("rukzak.dat");
    Outcome r = run_in_memory(std::move(files));
    EXPECT_EQ(r.exit_code, f.code) << f.what;
    // regex_match must cover the whole output, so a result line beside the error message would
    // fail here.
    EXPECT_TRUE(std::regex_match(r.out, std::regex(testkit::runtime_error_pattern(f.code)))) << f.what << ": " << r.out;
  }
}

// 100 items of weights with six decimals, each worth twice its weight:
// millions of load weights, none worse than a lighter one, so the exact engine
// gives way and the step-by-step search runs (for ages).
std::string six_decimal_items() {
  // The fixed seed and the plain remainder below give the same items on every run.
  std::mt19937 rng(1);
  std::string weights, values;
  for (int i = 0; i < 100; ++i) {
    // The range is 1 to 999999, so no weight is zero and each stays below 1.
    const unsigned millionths = 1 + static_cast<unsigned>(rng() % 999999);
    char token[32];
    std::snprintf(token, sizeof token, "0.%06u ", millionths);
    weights += token;
    // Doubling is done in whole millionths to stay exact: 750000 gives weight 0.750000 and value
    // 1.500000.
    std::snprintf(token, sizeof token, "%u.%06u ", 2 * millionths / 1000000, 2 * millionths % 1000000);
    values += token;
  }
  return "100\r\n" + weights + "\r\n" + values + "\r\n";
}

TEST(Knapsack, ALongSearchShowsItsProgressAtATerminalAndCtrlCEndsIt) {
  char dir[] = "/tmp/knapsack-progress-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string data_path = std::string(dir) + "/rukzak.dat";
  // The temporary stream is closed at the end of this statement, so the data is on file before the
  // program starts.
  std::ofstream(data_path) << six_decimal_items();
  {
    etudes::PtySession s({.path = testkit::program_path("knapsack"), .dir = dir});
    EXPECT_TRUE(s.read_until("% of the loads searched, about ", 0, 60)) << s.output();
    // Byte 3 is what Ctrl-C sends; the terminal turns it into SIGINT, and the expected status is
    // 128 + 2 = 130.
    s.type("\x03");
    EXPECT_EQ(s.wait_exit(2), 128 + SIGINT);
  }
  // The session has ended with its block, and the file must go first because rmdir removes only an
  // empty directory.
  std::remove(data_path.c_str());
  ::rmdir(dir);
}

}  // namespace
}  // namespace etudes::knapsack
