#include "knapsack/tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_input.h"
#include "testkit/memory_io.h"

namespace etudes::knapsack {
namespace {

// The texts that reading a count and `reals` reals through the recording
// source leaves to be cut, next to what the text input itself read.
void expect_tokens_as_read(const std::string& data, std::size_t reals) {
  std::string recorded;
  TextInput in(std::make_unique<RecordingSource>(std::make_unique<MemorySource>(data), &recorded));
  in.read_int();
  std::vector<double> read;
  for (std::size_t i = 0; i < reals; ++i) read.push_back(in.read_real());
  const std::vector<std::string> tokens = real_tokens_after_count(recorded, reals);
  ASSERT_EQ(tokens.size(), reals);
  for (std::size_t i = 0; i < reals; ++i) {
    double v = 0;
    if (!tokens[i].empty()) {
      ASSERT_TRUE(parse_real_token(tokens[i], &v)) << tokens[i];
    }
    EXPECT_EQ(v, read[i]) << "token " << i << " of " << data;
  }
}

TEST(KnapsackTokens, CutAsTheTokenReadingDoes) {
  std::string long_run = "1.";  // 64 characters make a token, the other 6 the next
  while (long_run.size() < 70) long_run += "1234567890";
  long_run.resize(70);
  std::string long_count(31, '0');  // a count of 32 characters
  long_count.append("27 1 2 3");
  std::string across_blocks(100000, ' ');
  across_blocks.append("2").append(70000, '\n').append("0.25 0.5 1 2");
  const std::string data[] = {
      "2 1 2 3 4",
      "2\r\n0.1\t\t12.35\n\n\x01-1.25E1 .5",
      "2 1 2\x1a 3 4",  // Ctrl-Z ends the data
      "2 1",            // the rest reads as 0
      std::string("2 ").append(long_run).append(" 5"),  // 64 characters at most
      long_count,
      across_blocks,
  };
  for (const std::string& d : data) expect_tokens_as_read(d, 4);
}

TEST(KnapsackTokens, RecordKeepsOneBlankPerRunOfSeparators) {
  std::string recorded;
  RecordingSource source(std::make_unique<MemorySource>(" \r\n 12\t\x01 3\x1a 4 "), &recorded);
  char buf[64];
  while (source.read(buf, 5) > 0) {
  }
  EXPECT_EQ(recorded, " 12 3\x1a 4 ");
}

}  // namespace
}  // namespace etudes::knapsack
