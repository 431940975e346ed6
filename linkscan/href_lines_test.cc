#include "linkscan/href_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testkit/memory_io.h"

namespace etudes::linkscan {
namespace {

const Simd kLevels[] = {Simd::kScalar, Simd::kSse2, Simd::kAvx2};

TEST(FindHref, EveryLevelFindsTheFirstWholeMarkInTheSpan) {
  std::mt19937 rng(11);
  for (int round = 0; round < 400; ++round) {
    // Near-marks, overlapping starts ("HHREF") and marks cut by the span's end.
    const std::string pieces[] = {"HREF", "HRE", "HR", "H", "HHREF", "REF", "href", "\r\n", "x", "\0"};
    std::string text;
    while (text.size() < rng() % 300) text += pieces[rng() % std::size(pieces)];
    const std::size_t from = text.empty() ? 0 : rng() % (text.size() + 1);
    const std::size_t to = from + rng() % (text.size() - from + 1);
    std::string padded = text + std::string(HrefLines::kPadding, '\0');
    const std::size_t at = padded.substr(0, to + 3).find("HREF", from);
    const std::size_t want = at < to ? at : to;
    for (Simd level : kLevels) {
      if (!simd_available(level)) continue;
      EXPECT_EQ(find_href(level, padded.data(), from, to), want)
          << "round " << round << " level " << static_cast<int>(level) << " from " << from << " to " << to;
    }
  }
}

// The lines of the ranges that hold "HREF", from the first one, as the plain
// reading of the lines gives them.
std::vector<std::string> model(const std::string& copy, const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  std::vector<std::string> out;
  for (auto [begin, end] : ranges) {
    for (std::size_t line = begin; line < end;) {
      const std::size_t cr = copy.find('\r', line);
      const std::size_t h = copy.substr(line, cr - line).find("HREF");
      if (h != std::string::npos) out.push_back(copy.substr(line + h, cr - line - h));
      line = cr + 2;
    }
  }
  return out;
}

TEST(HrefLines, LinesOfTheRangesAtEveryBlockSize) {
  std::mt19937 rng(12);
  for (int round = 0; round < 200; ++round) {
    // A copy of lines of up to 255 bytes with marks here and there.
    std::vector<std::size_t> starts;
    std::string copy;
    const int lines = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < lines; ++i) {
      starts.push_back(copy.size());
      std::string line;
      const std::size_t length = rng() % 4 == 0 ? 255 : rng() % 40;
      while (line.size() < length) line += std::vector<std::string>{"x", "HREF", "HR", "\"", "\n", "REF"}[rng() % 6];
      copy += line.substr(0, length) + "\r\n";
    }
    starts.push_back(copy.size());
    // Ranges of whole lines in increasing order, some empty.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < starts.size();) {
      const std::size_t b = i + rng() % 3, e = b + rng() % 5;
      if (e >= starts.size()) break;
      ranges.emplace_back(starts[b], starts[e]);
      i = e;
    }
    for (std::size_t block : {1, 2, 7, 64, 100, 300, 4096}) {
      TextInput in(std::make_unique<MemorySource>(copy));
      HrefLines scan(in, block);
      std::vector<std::string> got;
      for (auto [begin, end] : ranges) {
        scan.set_range(begin, end);
        std::string_view line;
        while (scan.next(&line)) got.emplace_back(line);
      }
      EXPECT_EQ(got, model(copy, ranges)) << "round " << round << " block " << block;
    }
  }
}

TEST(HrefLines, ACopyWithoutTheLastLineEndEndsAtTheData) {
  TextInput in(std::make_unique<MemorySource>("A\r\nxHREF=\"B\"\r\nHREF"));
  HrefLines scan(in, 4);
  scan.set_range(3, 100);
  std::string_view line;
  ASSERT_TRUE(scan.next(&line));
  EXPECT_EQ(line, "HREF=\"B\"");
  ASSERT_TRUE(scan.next(&line));
  EXPECT_EQ(line, "HREF");
  EXPECT_FALSE(scan.next(&line));
}

}  // namespace
}  // namespace etudes::linkscan
