#include "linkscan/href_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/stop.h"
#include "linkscan/linkscan.h"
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

// A line as the scan gives it: from its first "HREF", then its link text
// or "-" for none.
using Seen = std::pair<std::string, std::string>;

// The lines of the ranges that hold "HREF", as the plain reading of the
// lines and the link rules of the program give them.
std::vector<Seen> model(const std::string& copy, const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  std::vector<Seen> out;
  for (auto [begin, end] : ranges) {
    for (std::size_t line = begin; line < end;) {
      const std::size_t cr = copy.find('\r', line);
      const std::string text = copy.substr(line, cr - line);
      if (std::optional<std::string_view> link = link_target(text)) {
        out.emplace_back(text.substr(text.find("HREF")), *link);
      } else if (text.find("HREF") != std::string::npos) {
        out.emplace_back(text.substr(text.find("HREF")), "-");
      }
      line = cr + 2;
    }
  }
  return out;
}

std::vector<Seen> scan(HrefLines& lines, const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  std::vector<Seen> got;
  for (auto [begin, end] : ranges) {
    lines.set_range(begin, end);
    HrefLine line;
    while (lines.next(&line)) got.emplace_back(line.from_href, line.link ? std::string(*line.link) : "-");
  }
  return got;
}

TEST(HrefLines, LinesOfTheRangesAtEveryBlockSize) {
  std::mt19937 rng(12);
  for (int round = 0; round < 80; ++round) {
    // A copy of lines of up to 255 bytes with marks here and there.
    std::vector<std::size_t> starts;
    std::string copy;
    const int lines = 1 + static_cast<int>(rng() % 20);
    for (int i = 0; i < lines; ++i) {
      starts.push_back(copy.size());
      std::string line;
      const std::size_t length = rng() % 10 == 0 ? 255 : rng() % 40;
      while (line.size() < length) line += std::vector<std::string>{"x", "HREF", "HR", "\"", "\"", "\n", "REF", "HREF\""}[rng() % 8];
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
    const std::vector<Seen> want = model(copy, ranges);
    for (std::size_t block : {1, 3, 64, 100, 300, 4096}) {
      // The levels in turn over the rounds, so that each meets every block size.
      const Simd level = kLevels[(static_cast<std::size_t>(round) + block) % std::size(kLevels)];
      if (!simd_available(level)) continue;
      TextInput in(std::make_unique<MemorySource>(copy));
      HrefLines lines(in, block, level);
      EXPECT_EQ(scan(lines, ranges), want) << "round " << round << " block " << block << " level "
                                           << static_cast<int>(level);
    }
  }
}

TEST(HrefLines, ACopyWithoutTheLastLineEndEndsAtTheData) {
  TextInput in(std::make_unique<MemorySource>("A\r\nxHREF=\"B\"\r\nHREF=\"C\""));
  HrefLines lines(in, 4);
  EXPECT_EQ(scan(lines, {{3, 100}}), (std::vector<Seen>{{"HREF=\"B\"", "B"}, {"HREF=\"C\"", "C"}}));
}

// A source whose read number `failing` (from 1) fails as a bad disk does.
class BadBlockSource : public ByteSource {
 public:
  BadBlockSource(std::string bytes, int failing) : bytes_(std::move(bytes)), failing_(failing) {}
  std::size_t read(char* buf, std::size_t n) override {
    if (++reads_ == failing_) runtime_error_stop(rt::kDiskRead);
    const std::size_t k = std::min(n, bytes_.size() - pos_);
    bytes_.copy(buf, k, pos_);
    pos_ += k;
    return k;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  int reads_ = 0;
  int failing_;
};

TEST(HrefLines, AFailedReadIsRaisedWhereItsBlockIsNeededAndOnlyThen) {
  // Lines of 16 bytes, four to a block of 64.
  std::string copy;
  for (int i = 0; i < 16; ++i) copy += "HREF=\"" + std::to_string(i % 10) + "\" lines\r\n";
  ASSERT_EQ(copy.size(), 16u * 16);
  for (int failing = 1; failing <= 5; ++failing) {
    TextInput in(std::make_unique<BadBlockSource>(copy, failing));
    HrefLines lines(in, 64);
    lines.set_range(0, copy.size());
    int seen = 0;
    HrefLine line;
    try {
      while (lines.next(&line)) ++seen;
      ADD_FAILURE() << "read " << failing << " did not fail";
    } catch (const RuntimeErrorStop& stop) {
      EXPECT_EQ(stop.code, rt::kDiskRead);
    }
    EXPECT_EQ(seen, 4 * (failing - 1)) << "every line of the blocks read before, read " << failing;
  }
  // The scan needs only the first block: a failure of the read ahead of it
  // is never raised.
  TextInput in(std::make_unique<BadBlockSource>(copy, 2));
  {
    HrefLines lines(in, 64);
    lines.set_range(0, 48);
    int seen = 0;
    HrefLine line;
    while (lines.next(&line)) ++seen;
    EXPECT_EQ(seen, 3);
  }
}

TEST(FindLineRest, QuotesBeforeTheFirstCrAtEveryLevel) {
  struct Case {
    std::string text;  // from the byte after "HREF"
    std::size_t cr, open, close;
  };
  const std::size_t none = LineRest::kNone;
  const std::string far(40, 'x');
  const Case cases[] = {
      {"=\"B\"\r", 4, 1, 3},
      {"\"X\"B\"\r", 5, 2, 4},        // the quote right after "HREF" is passed over
      {"\r\"B\"", 0, none, none},      // the line ends right after "HREF"
      {"=\"B\r\"", 3, 1, none},        // the closing quote is on the next line
      {"=" + far + "\"" + far + "\"\"\r", 84, 41, 82},
      {"=\"\"", 3, 1, 2},               // no CR: the data ends
  };
  for (const Case& c : cases) {
    const std::string padded = c.text + std::string(HrefLines::kPadding, '\0');
    const std::size_t end = c.text.size();
    for (Simd level : kLevels) {
      if (!simd_available(level)) continue;
      const LineRest rest = find_line_rest(level, padded.data(), 0, end);
      EXPECT_EQ(rest.cr, c.cr) << c.text << " level " << static_cast<int>(level);
      EXPECT_EQ(rest.open, c.open) << c.text << " level " << static_cast<int>(level);
      EXPECT_EQ(rest.close, c.close) << c.text << " level " << static_cast<int>(level);
    }
  }
}

}  // namespace
}  // namespace etudes::linkscan
