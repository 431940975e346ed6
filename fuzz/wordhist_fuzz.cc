// wordhist over any data-10.txt: the chart in res-10.txt is the one that a
// plain byte-by-byte count gives (computed here), nothing is shown on the
// console, and the word counter gives the same counts for any split of the
// text into pieces, fed to one counter or counted one by one and appended.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>

#include "fuzz/harness.h"
#include "wordhist/word_count.h"
#include "wordhist/wordhist.h"

namespace {

using Counts = std::array<std::uint64_t, 26>;

// The counts of words of length 1 to 25 up to the first Ctrl-Z.
Counts count_words(std::string_view text) {
  Counts counts{};
  std::uint64_t length = 0;
  for (char c : text.substr(0, text.find('\x1a'))) {
    if (c == 9 || c == 10 || c == 13 || c == 32) {
      if (length >= 1 && length <= 25) ++counts[length];
      length = 0;
    } else {
      ++length;
    }
  }
  return counts;
}

std::string chart(const Counts& counts) {
  const std::uint64_t top = *std::max_element(counts.begin() + 1, counts.end());
  std::string out;
  for (std::uint64_t row = 1; row <= top; ++row) {
    for (int length = 1; length <= 25; ++length) out.push_back(top - counts[length] < row ? '*' : '\xfe');
    out += "\r\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string text(bytes(data, size));
  Outcome o = run_twice(etudes::wordhist::run, {}, {{"data-10.txt", text}});
  expect_exit_code(o, {0}, {});
  expect_data_file_outcome(o, "res-10.txt", {"data-10.txt"}, false);
  if (!o.console.empty()) fail("console output from a program that shows nothing", o);
  const Counts counts = count_words(text);
  if (o.files["res-10.txt"] != chart(counts)) fail("a chart other than the counts give", o);

  // The same text fed in pieces of sizes taken from its own bytes.
  const std::string readable = text.substr(0, text.find('\x1a'));
  etudes::wordhist::WordCounter counter;
  etudes::wordhist::WordCounter appended;
  FuzzedDataProvider sizes(data, size);
  for (std::size_t pos = 0; pos < readable.size();) {
    std::size_t n = std::min<std::size_t>(readable.size() - pos, 1 + sizes.ConsumeIntegralInRange<std::size_t>(0, 40));
    counter.feed(std::string_view(readable).substr(pos, n));
    etudes::wordhist::WordCounter piece;
    piece.feed(std::string_view(readable).substr(pos, n));
    appended.append(piece);
    pos += n;
  }
  auto pieces = counter.counts();
  auto joined = appended.counts();
  for (int length = 1; length <= 25; ++length) {
    if (pieces[length] != counts[length]) fail("the counts depend on how the text is split", o);
    if (joined[length] != counts[length]) fail("the counts of pieces appended differ", o);
  }
  return 0;
}
