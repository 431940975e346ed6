/*
 * Runs weigh3 once as a program and otherwise in memory, comparing the exact console bytes with
 * lines built from short placings. A sweep over the whole range of accepted loads then checks the
 * arithmetic on weight_lines directly, with no table of answers. The remaining tests cover loads
 * below the limit and input that is no number.
 */
#include "weigh3/weigh3.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "common/program.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::weigh3 {
namespace {

using testkit::cp866;

// Hides the header's constant of the same name: this one also holds the line end that run writes
// before the prompt.
const std::string kPrompt = "\r\n" + cp866("Введите вес груза:");

using Outcome = MemoryRun;

// A run in memory with `typed` at the console.
Outcome run_typed(const std::string& typed) {
  MemoryFiles files;
  return run_in_memory(run, files, typed);
}

// The lines for a placing written as "1L 3L 9R": weight and pan.
std::string lines_of(const std::string& placing) {
  std::istringstream words(placing);
  std::string word, lines;
  while (words >> word) {
    const bool right = word.back() == 'R';
    lines += cp866("Гирю в ") + word.substr(0, word.size() - 1) +
             cp866(right ? " грамм положить на правую чашу" : " грамм положить на  левую чашу") + "\r\n";
  }
  return lines;
}

struct Case {
  std::string typed;
  std::string placing;
};

TEST(Weigh3, EndToEnd) {
  auto r = testkit::run({.program = "weigh3", .input = "5\r\n"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kPrompt + lines_of("1L 3L 9R"));
}

TEST(Weigh3, Placings) {
  // 29524 is the sum of the powers of 3 from 1 to 19683, so 29525 is the first load that needs
  // 59049.
  const Case cases[] = {
      {"3\r\n", "3R"},
      {"4\r\n", "1R 3R"},
      {"5\r\n", "1L 3L 9R"},
      {"8\r\n", "1L 9R"},
      {"13\r\n", "1R 3R 9R"},
      {"14\r\n", "1L 3L 9L 27R"},
      {"100\r\n", "1R 9L 27R 81R"},
      {"29524\r\n", "1R 3R 9R 27R 81R 243R 729R 2187R 6561R 19683R"},
      {"29525\r\n", "1L 3L 9L 27L 81L 243L 729L 2187L 6561L 19683L 59049R"},
      {"32767\r\n", "1R 3L 9L 27L 6561L 19683L 59049R"},
      {"65539\r\n", "3R"},           // the low 16 bits: 3
      {"  +3 grams\r\n", "3R"},      // the rest of the line is skipped
  };
  for (const auto& c : cases) {
    Outcome r = run_typed(c.typed);
    EXPECT_EQ(r.exit_code, 0) << c.typed;
    EXPECT_EQ(r.out, kPrompt + lines_of(c.placing)) << c.typed;
  }
}

TEST(Weigh3, EveryLoadBalancesWithEachWeightAtMostOnce) {
  const std::regex line(cp866("Гирю в ([0-9]+) грамм положить на (правую| левую) чашу\r\n"));
  // An int counter, because a 16-bit one could not pass 32767 to end the loop.
  for (int load = kMinLoad; load <= 32767; ++load) {
    const std::string text = weight_lines(static_cast<i16>(load));
    long right_minus_left = 0, previous = 0;  // weights rise strictly: each once
    std::size_t matched = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
      const long weight = std::stol((*it)[1]);
      ASSERT_GT(weight, previous) << load;
      // Stops at the first power of 3 not below the weight, which equals it only when the weight
      // is such a power.
      long power = 1;
      while (power < weight) power *= 3;
      ASSERT_EQ(power, weight) << load;
      // A weight on the left pan stands beside the load, so it is subtracted.
      right_minus_left += (*it)[2] == cp866("правую") ? weight : -weight;
      previous = weight;
      matched += static_cast<std::size_t>(it->length());
    }
    // The iterator skips text that does not match, so only equal lengths show that nothing but
    // well-formed lines was written.
    ASSERT_EQ(matched, text.size()) << load;
    ASSERT_EQ(right_minus_left, load) << load;
  }
}

TEST(Weigh3, LoadsBelow3EndWithCode1AfterThePrompt) {
  // 65538 wraps to 2 and 32768 to -32768, so both fall below the limit.
  for (std::string typed : {"2\r\n", "1\r\n", "0\r\n", "-7\r\n", "-32768\r\n", "65538\r\n", "32768\r\n", ""}) {
    Outcome r = run_typed(typed);
    EXPECT_EQ(r.exit_code, kExitBadLoad) << typed;
    EXPECT_EQ(r.out, kPrompt) << typed;
  }
}

TEST(Weigh3, TokenThatIsNoNumberIsRuntimeError106) {
  // No blank ends the number here, so the letters belong to the token, unlike in "+3 grams".
  Outcome r = run_typed("5kg\r\n");
  EXPECT_EQ(r.exit_code, 106);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(testkit::runtime_error_pattern(106)))) << r.out;
}

}  // namespace
}  // namespace etudes::weigh3
