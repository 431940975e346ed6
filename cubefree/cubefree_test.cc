/*
 * One test starts the built program; the others call run in memory or the search directly. Fixed
 * answers pin the output, and the search is held against two other methods: brute force over bit
 * strings up to length 16, and direct block comparison at lengths up to 1000. has_cube scans a
 * whole string where ends_in_cube looks only at its end, so it judges a finished sequence without
 * relying on the search's own test.
 */
#include "cubefree/cubefree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <vector>

#include "common/program.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::cubefree {
namespace {

// Hides the header's constant of the same name in this namespace, so the expected output does not
// come from the bytes under test.
const std::string kPrompt = testkit::cp866("Введите длину последовательности:");

using Outcome = MemoryRun;

// A run in memory with `typed` at the console.
Outcome run_typed(const std::string& typed) {
  MemoryFiles files;
  return run_in_memory(run, files, typed);
}

struct Case {
  std::string typed;
  std::string digits;
};

TEST(Cubefree, EndToEnd) {
  auto r = testkit::run({.program = "cubefree", .input = "10\r\n"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kPrompt + "Yes\r\n0010010100");
}

TEST(Cubefree, Sequences) {
  const Case cases[] = {
      {"2\r\n", "00"},
      {"3\r\n", "001"},
      {"8\r\n", "00100100"},
      {"9\r\n", "001001010"},  // not the start of the answer for 8
      {"10\r\n", "0010010100"},
      {"15\r\n", "001001010010011"},
      {"20\r\n", "00100101001001100100"},
      {"  +20 rest of the line\r\n", "00100101001001100100"},
      {"65538\r\n", "00"},  // the low 16 bits: 2
  };
  for (const auto& c : cases) {
    Outcome r = run_typed(c.typed);
    EXPECT_EQ(r.exit_code, 0) << c.typed;
    EXPECT_EQ(r.out, kPrompt + "Yes\r\n" + c.digits) << c.typed;
  }
}

TEST(Cubefree, LongestLength) {
  Outcome r = run_typed("1000\r\n");
  ASSERT_EQ(r.exit_code, 0);
  const std::string head = kPrompt + "Yes\r\n";
  ASSERT_EQ(r.out.substr(0, head.size()), head);
  std::string digits = r.out.substr(head.size());
  ASSERT_EQ(digits.size(), 1000u);  // and no line end after them
  EXPECT_EQ(digits.substr(0, 31), "0010010100100110010010100100110");
  // 593 and 407 add up to the 1000 digits, so no other character can be among them.
  EXPECT_EQ(std::count(digits.begin(), digits.end(), '0'), 593);
  EXPECT_EQ(std::count(digits.begin(), digits.end(), '1'), 407);
}

TEST(Cubefree, LengthsOutOfRangeEndWithCode1AfterThePrompt) {
  // 65537 keeps only its low 16 bits, 1, and so falls below kMinLength. Empty input ends with the
  // bad-length code too, not with a run-time error.
  for (std::string typed : {"1\r\n", "0\r\n", "-3\r\n", "1001\r\n", "32767\r\n", "65537\r\n", "", "\r\n"}) {
    Outcome r = run_typed(typed);
    EXPECT_EQ(r.exit_code, kExitBadLength) << typed;
    EXPECT_EQ(r.out, kPrompt) << typed;
  }
}

TEST(Cubefree, TokenThatIsNoNumberIsRuntimeError106) {
  Outcome r = run_typed("ten\r\n");
  EXPECT_EQ(r.exit_code, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(106)))) << r.out;
}

// Whether any three equal adjacent blocks occur anywhere in `s`.
bool has_cube(const std::string& s) {
  for (std::size_t k = 1; 3 * k <= s.size(); ++k)
    for (std::size_t start = 0; start + 3 * k <= s.size(); ++start)
      if (s.compare(start, k, s, start + k, k) == 0 && s.compare(start, k, s, start + 2 * k, k) == 0) return true;
  return false;
}

TEST(Cubefree, FindsTheSmallestCubeFreeSequenceOfEveryShortLength) {
  for (i16 n = kMinLength; n <= 16; ++n) {
    std::string smallest;
    // Counting up with the highest bit written first visits the strings in lexicographic order, so
    // the first one without a cube is the smallest: for n = 3, 000 is rejected and 001 taken. A
    // non-empty `smallest` ends the loop.
    for (unsigned bits = 0; bits < (1u << n) && smallest.empty(); ++bits) {
      std::string s;
      for (int p = n - 1; p >= 0; --p) s.push_back((bits >> p) & 1 ? '1' : '0');
      if (!has_cube(s)) smallest = s;
    }
    Sequence sequence{};
    ASSERT_TRUE(find_sequence(n, sequence)) << n;
    EXPECT_EQ(sequence_text(sequence, n), smallest) << n;
  }
}

TEST(Cubefree, RunCountsAgreeWithDirectBlockComparisons) {
  // One search object for every length, in an order that leaves longer
  // searches' counts behind for shorter ones.
  auto search = std::make_unique<SequenceSearch>();
  std::vector<i16> lengths;
  // Steps of 37 from 1000 down to 371, then every length down to 2, which keeps the slow direct
  // search affordable.
  for (i16 n = kMaxLength; n >= kMinLength; n = static_cast<i16>(n > 400 ? n - 37 : n - 1)) lengths.push_back(n);
  // The longest length again, so that a long search also follows the shortest, and the check after
  // the loop has all 1000 positions filled.
  lengths.push_back(kMaxLength);
  for (i16 n : lengths) {
    Sequence direct{};
    ASSERT_TRUE(find_sequence_comparing_blocks(n, direct)) << n;
    ASSERT_TRUE(search->find(n)) << n;
    ASSERT_EQ(sequence_text(search->sequence(), n), sequence_text(direct, n)) << n;
  }
  EXPECT_FALSE(has_cube(sequence_text(search->sequence(), kMaxLength)));
}

TEST(Cubefree, CubeTestLooksOnlyAtTheEnd) {
  struct Probe {
    std::string digits;
    bool cube;
  };
  const Probe probes[] = {
      {"000", true},        {"011011011", true},  {"01101101", false},
      {"0001", false},      // the cube is not at the end
      {"0110", false},      {"10101", false},     {"101010", true},
  };
  for (const auto& probe : probes) {
    Sequence s{};
    // Sequence positions start at 1, so the digit at string index p goes to p + 1.
    for (std::size_t p = 0; p < probe.digits.size(); ++p) s[p + 1] = static_cast<i16>(probe.digits[p] - '0');
    EXPECT_EQ(ends_in_cube(s, static_cast<i16>(probe.digits.size())), probe.cube) << probe.digits;
  }
}

}  // namespace
}  // namespace etudes::cubefree
