/*
 * Checks the block reader, its marking pass and the upper-casing copy against slower models that
 * go byte by byte. The marking and copying tests compute the expected result in the test itself.
 * The two larger reader tests feed the same bytes to a second TextInput and compare each line from
 * next() with what that one reads. The random inputs come from generators with fixed seeds, so a
 * failing round comes back on the next run with the same number.
 */
#include "linkscan/line_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testkit/memory_io.h"

namespace etudes::linkscan {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

const Simd kLevels[] = {Simd::kScalar, Simd::kSse2, Simd::kAvx2};

TEST(MarkBlock, EveryLevelMarksLineEndsAndLeadsAndUpperCasesEveryByte) {
  std::mt19937 rng(5);
  for (int round = 0; round < 50; ++round) {
    const std::size_t words = 1 + rng() % 6;
    // The one byte past the whole words is there because a lead may start at the last marked byte,
    // and its second byte is then read from there.
    std::string in(words * 64 + 1, '\0');
    if (round == 0) {
      for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<char>(i);  // every byte value
    } else {
      // The backquote, brace, at sign and bracket sit just outside a-z and A-Z, so a case range
      // that is off by one shows up. The bytes from 0x80 up are negative where char is signed.
      const std::string often = "\r\n<EeHhRr\x1a\x7f\x80\xfe\xff`{@[azAZ";
      for (char& c : in) c = rng() % 2 ? often[rng() % often.size()] : static_cast<char>(rng());
    }
    std::vector<std::uint32_t> want_ends;
    std::vector<std::uint64_t> want_lead(words);
    std::string want_upper(words * 64, ' ');
    // The extra byte is left out: a Ctrl-Z there is not among the marked bytes and must not be
    // reported.
    const bool want_ctrl_z = in.substr(0, words * 64).find('\x1a') != std::string::npos;
    for (std::size_t i = 0; i < words * 64; ++i) {
      want_upper[i] = upper(in[i]);
      if (in[i] == '\r') want_ends.push_back(static_cast<std::uint32_t>(i));
      // A lead belongs to the word of its first byte: with H at 63 and R at 64, bit 63 of word 0
      // is set and nothing in word 1.
      if (upper(in[i]) == 'H' && upper(in[i + 1]) == 'R') want_lead[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    for (Simd level : kLevels) {
      if (!simd_available(level)) continue;
      std::vector<std::uint32_t> ends(words * 64 + 4);
      std::vector<std::uint64_t> lead(words);
      std::string up(words * 64, ' ');
      // Starts as the wrong answer, so a pass that never writes the flag fails.
      bool ctrl_z = !want_ctrl_z;
      // The list is cut to the returned count, so the comparison covers both the places and how
      // many there are.
      ends.resize(mark_block(level, in.data(), words, "HR", up.data(), ends.data(), lead.data(), &ctrl_z));
      EXPECT_EQ(ctrl_z, want_ctrl_z) << round << " level " << static_cast<int>(level);
      EXPECT_EQ(ends, want_ends) << round << " level " << static_cast<int>(level);
      EXPECT_EQ(lead, want_lead) << round << " level " << static_cast<int>(level);
      EXPECT_EQ(up, want_upper) << round << " level " << static_cast<int>(level);
    }
  }
}

TEST(UpperCopy, OnlyAsciiLettersChangeAtEveryLength) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Lengths go up one by one to 8, then in growing steps (8 to 10, 16 to 19).
  for (std::size_t n = 0; n <= all.size(); n += 1 + n / 8) {
    // Rotating the bytes gives short lengths other contents: with shift 200 the text starts at
    // byte 200 and wraps to 0 after 56 bytes.
    for (std::size_t shift : {0, 7, 200}) {
      std::string from = (all.substr(shift) + all.substr(0, shift)).substr(0, n);
      std::string to(n, ' '), want;
      for (char c : from) want.push_back(upper(c));
      upper_copy(to.data(), from.data(), n);
      EXPECT_EQ(to, want) << n << " " << shift;
    }
  }
}

// A text of lines with the cases that matter: CR LF, CR alone, LF alone, CR
// CR, lines past every capacity, a Ctrl-Z now and then, leads and near-leads.
std::string random_text(std::mt19937& rng) {
  const std::string pieces[] = {"\r\n", "\r", "\n", "\r\r\n", "a", "<E", "<e", "<END>", "hr", "HREF", "\xfe"};
  std::string text = "3 pages\r\n";
  const std::size_t size = rng() % 3000;
  while (text.size() < size) {
    if (rng() % 50 == 0) {
      // Up to 699 bytes, so it can pass the largest capacity, 255, and span several small blocks.
      text.append(rng() % 700, 'x');  // a long line
    } else {
      text += pieces[rng() % std::size(pieces)];
    }
  }
  // The place may also fall in the first line or at the very end of the text.
  if (rng() % 8 == 0) text.insert(rng() % (text.size() + 1), 1, '\x1a');
  return text;
}

TEST(LineBlocks, LinesAreThoseOfTheReadingRulesAtEveryBlockSize) {
  std::mt19937 rng(8);
  const std::size_t capacities[] = {1, 4, 32, 255};
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_text(rng);
    // Blocks of 1 to 3 bytes make nearly every line a carried one, 63 to 65 lie around the marking
    // pass's 64-byte step, and the largest holds the whole text.
    const std::size_t block = std::vector<std::size_t>{1, 2, 3, 63, 64, 65, 100, 1000, 1 << 17}[rng() % 9];
    TextInput model(std::make_unique<MemorySource>(text));
    TextInput in(std::make_unique<MemorySource>(text));
    model.skip_line();
    in.skip_line();  // the block reader takes over from what the input has buffered
    LineBlocks lines(in, "<E", nullptr, {}, block);
    for (int n = 0;; ++n) {
      // The capacity is drawn anew for each line, so a line cut short is followed by one with
      // another limit, and the skipped rest must not leak into it.
      const std::size_t capacity = capacities[rng() % std::size(capacities)];
      Line line;
      const bool got = lines.next(capacity, &line);
      ASSERT_EQ(got, !model.at_end()) << round << " line " << n << " block " << block;
      if (!got) break;
      const std::string kept(lines.data() + line.begin, line.kept);
      ASSERT_EQ(kept, model.read_whole_line(capacity)) << round << " line " << n << " block " << block;
      const std::string upper_kept = [&] {
        std::string u;
        for (char c : kept) u.push_back(upper(c));
        return u;
      }();
      // Leads whose both bytes are kept.
      const std::size_t starts = line.kept > 0 ? line.kept - 1 : 0;
      // With capacity 4, "abc<End" is kept as "abc<". The block has a lead marked at 3, but starts
      // is 3 too, so the search stops before it and both sides give 3.
      const std::size_t want = upper_kept.find("<E");
      const std::size_t found = lines.find_lead(line.begin, line.begin + starts);
      EXPECT_EQ(found - line.begin, want == std::string::npos ? starts : want) << round << " line " << n;
    }
    Line after;
    EXPECT_FALSE(lines.next(255, &after)) << "the end stays the end";
  }
}

TEST(LineBlocks, ACtrlZEndsTheDataAtEveryPlaceAroundTheBlockEnds) {
  // Lines over a few blocks, a CR LF on each block end among them; the
  // Ctrl-Z goes at every place, also between a CR and its LF in the next
  // block, with more than a padding's worth of lines after it.
  std::string text;
  // Line lengths run from 0 to 8 and repeat, so with CR LF a cycle takes 54 bytes and line ends
  // fall at shifting places in the blocks.
  for (int i = 0; text.size() < 300; ++i) text += std::string(static_cast<std::size_t>(i % 9), 'a') + "\r\n";
  std::string after_z = "\x1a";
  // These lines start with the lead and the text before has none, so a lead found within a line
  // can only come from past the Ctrl-Z.
  for (int i = 0; i < 10; ++i) after_z += "<e yyyyy\r\n";
  for (std::size_t block : {62, 64, 200}) {
    for (std::size_t at = 0; at <= text.size(); ++at) {
      const std::string with_z = text.substr(0, at) + after_z + text.substr(at);
      std::vector<std::string> want;
      TextInput model(std::make_unique<MemorySource>(with_z));
      while (!model.at_end()) {
        want.push_back(model.read_whole_line(255));
        for (char& c : want.back()) c = upper(c);
      }
      TextInput in(std::make_unique<MemorySource>(with_z));  // nothing buffered: the blocks see the Ctrl-Z
      std::vector<char> upper_block(LineBlocks::upper_room(block));
      LineBlocks lines(in, "<E", upper_block.data(), {}, block);
      const std::string where = "block " + std::to_string(block) + ", Ctrl-Z at " + std::to_string(at);
      Line line;
      for (std::size_t n = 0; lines.next(255, &line); ++n) {
        // Stops before want[n] would be read out of range.
        ASSERT_LT(n, want.size()) << where;
        ASSERT_EQ(std::string(upper_block.data() + line.begin, line.kept), want[n]) << where << ", line " << n;
        ASSERT_LE(lines.whole_lines(), want.size() - n - 1) << where << ": no whole lines past the Ctrl-Z";
        // find_lead() gives its upper limit when it finds nothing, so this holds only if no lead
        // is marked in the line.
        EXPECT_GE(lines.find_lead(line.begin, line.begin + line.kept), line.begin + line.kept) << where;
      }
    }
  }
}

TEST(LineBlocks, TheUpperCasedBlockSitsAtTheBlocksOwnPositions) {
  // The 12 bytes fit in one block of 16, so the lines start at 0, 2 and 6 in both the block and
  // the upper-cased buffer.
  const std::string text = "\r\nab\r\ncD<e\r\n";
  TextInput in(std::make_unique<MemorySource>(text));
  std::vector<char> upper_block(LineBlocks::upper_room(16));
  int blocks = 0;
  LineBlocks lines(in, "<E", upper_block.data(), [&] { ++blocks; }, 16);
  Line line;
  std::vector<std::string> seen;
  while (lines.next(255, &line)) seen.emplace_back(upper_block.data() + line.begin, line.kept);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "AB", "CD<E"}));
  EXPECT_EQ(blocks, 2) << "one block of text, one that finds the end";
}

}  // namespace
}  // namespace etudes::linkscan
