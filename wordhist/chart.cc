#include "wordhist/chart.h"

#include <algorithm>
#include <string>
#include <vector>

namespace etudes::wordhist {

namespace {

// Writes `row` `times` times, a block of copies (about 1 MiB) at a time: a
// chart can be as large as the text, and large writes keep it near the
// speed of the disk.
void write_repeated(TextOutput& out, const std::string& row, std::uint64_t times) {
  const std::uint64_t kCopiesPerBlock = (1 << 20) / row.size();
  std::string block;
  for (std::uint64_t i = 0; i < std::min(times, kCopiesPerBlock); ++i) block += row;
  for (; times >= kCopiesPerBlock; times -= kCopiesPerBlock) out.write(block);
  out.write(std::string_view(block).substr(0, row.size() * times));
}

}  // namespace

void write_chart(TextOutput& out, const LengthCounts& counts) {
  const std::uint64_t largest = *std::max_element(counts.begin() + 1, counts.end());
  // The column of length L shows "*" from row largest - count + 1 down; rows
  // between two such turns are the same.
  std::vector<std::uint64_t> turns;
  for (int length = 1; length <= kLongestCounted; ++length) {
    if (counts[length] > 0) turns.push_back(largest - counts[length] + 1);
  }
  std::sort(turns.begin(), turns.end());
  turns.push_back(largest + 1);

  std::string row(kLongestCounted, kFilled);
  row += "\r\n";
  std::uint64_t r = 1;
  for (std::uint64_t next_turn : turns) {
    write_repeated(out, row, next_turn - r);
    r = next_turn;
    for (int length = 1; length <= kLongestCounted; ++length) {
      if (counts[length] > 0 && largest - counts[length] < r) row[static_cast<std::size_t>(length - 1)] = kMark;
    }
  }
}

}  // namespace etudes::wordhist
