/*
 * Checks the reading rules on three levels: the parse functions on single tokens, the number and
 * line readers on texts in memory, and the block readers that hand over the rest of the data.
 * TrickleSource returns only a few bytes per call, so tokens and line ends fall across blocks.
 * Many cases make several reads on one input, because what a read leaves behind is as much part of
 * the rule as what it returns.
 */
#include "common/text_input.h"

#include <gtest/gtest.h>

#include "common/stop.h"
#include "testkit/memory_io.h"

namespace etudes {
namespace {

// A source that hands out its bytes in small blocks, so that tokens and lines
// cross block boundaries.
class TrickleSource : public ByteSource {
 public:
  TrickleSource(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::size_t read(char* buf, std::size_t n) override {
    // At the end of the bytes k becomes 0, which TextInput takes as the end of the data. A step of
    // 1 makes each block a single byte.
    std::size_t k = std::min({n, step_, bytes_.size() - pos_});
    bytes_.copy(buf, k, pos_);
    pos_ += k;
    return k;
  }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t pos_ = 0;
};

// Runs the read and returns the code of the run-time error stop it throws, or 0 when it returns
// normally.
int error_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const RuntimeErrorStop& stop) {
    return stop.code;
  }
  return 0;
}

// value is compared only when valid is true; the 0 in refused rows is a filler.
struct IntCase {
  const char* token;
  bool valid;
  i32 value;
};

TEST(IntToken, ParsesTheTokenRules) {
  const IntCase cases[] = {
      {"0", true, 0},          {"123", true, 123},        {"+7", true, 7},
      {"-7", true, -7},        {"$FF", true, 255},        {"$ff", true, 255},
      {"-$10", true, -16},     {"$FFFFFFFF", true, -1},   {"$7FFFFFFF", true, 2147483647},
      {"2147483647", true, 2147483647},                   {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"$123456789", false, 0},
      {"12a", false, 0},       {"a", false, 0},           {"-", false, 0},
      {"$", false, 0},         {"1.5", false, 0},         {"1,5", false, 0},
      {"+-1", false, 0},       {"$G", false, 0},
  };
  for (const auto& c : cases) {
    i32 v = 0;
    EXPECT_EQ(parse_int_token(c.token, &v), c.valid) << c.token;
    if (c.valid) {
      EXPECT_EQ(v, c.value) << c.token;
    }
  }
}

TEST(IntToken, SixteenBitVariableKeepsLowBits) {
  // Values wrap by 65536: 40000 becomes -25536, 65539 becomes 3, -32769 becomes 32767, and $FFFF,
  // which is 65535, becomes -1.
  TextInput in(std::make_unique<MemorySource>("40000 65539 -32769 $FFFF"));
  EXPECT_EQ(in.read_int16(), -25536);
  EXPECT_EQ(in.read_int16(), 3);
  EXPECT_EQ(in.read_int16(), 32767);
  EXPECT_EQ(in.read_int16(), -1);
}

TEST(IntToken, SkipsControlBytesAcrossLinesAndGivesZeroAtTheEnd) {
  // The bytes 1 and 2 count as separators like spaces, since token bytes are those above 32; they
  // end -3 and are skipped before 4.
  TextInput in(std::make_unique<MemorySource>("\r\n\t 12\r\n\r\n  -3\x01\x02 4"));
  EXPECT_EQ(in.read_int(), 12);
  EXPECT_EQ(in.read_int(), -3);
  EXPECT_EQ(in.read_int(), 4);
  EXPECT_EQ(in.read_int(), 0);
  EXPECT_EQ(in.read_int(), 0);
}

TEST(IntToken, StopsAtCtrlZAndNeverConsumesIt) {
  // Skipping separators stops at the Ctrl-Z, so the 6 behind it is never reached, however many
  // reads follow.
  TextInput in(std::make_unique<MemorySource>("5 \x1a 6"));
  EXPECT_EQ(in.read_int(), 5);
  EXPECT_EQ(in.read_int(), 0);
  EXPECT_EQ(in.read_int(), 0);
  EXPECT_TRUE(in.at_end());
  EXPECT_EQ(in.read_line(255), "");
}

TEST(IntToken, InvalidTokenIsError106AndLeavesTheNextByteUnread) {
  // x is no separator, so "7x" is taken as one token and refused whole.
  TextInput in(std::make_unique<MemorySource>("7x"));
  EXPECT_EQ(error_of([&] { in.read_int(); }), 106);
  TextInput in2(std::make_unique<MemorySource>("12\rrest"));
  EXPECT_EQ(in2.read_int(), 12);
  EXPECT_EQ(in2.read_line(255), "");  // the CR after the token is still there
}

TEST(IntToken, TokenIsAtMost32Bytes) {
  // 40 zeros then 1: the first 32 zeros are one token (0), the rest the next.
  TextInput in(std::make_unique<MemorySource>(std::string(40, '0') + "1"));
  EXPECT_EQ(in.read_int(), 0);
  // Eight zeros and the 1 remain, which parse as 1.
  EXPECT_EQ(in.read_int(), 1);
}

struct RealCase {
  const char* token;
  bool valid;
  double value;
};

TEST(RealToken, ParsesTheTokenRules) {
  // 1E63 passes the exponent limit but fails the range check, while 1E64 already fails at the
  // exponent. On the small side 1e-63 is accepted and reads as 0, but 1e-64 is refused.
  const RealCase cases[] = {
      {"0", true, 0},         {"12.5", true, 12.5},    {"1.25E1", true, 12.5},
      {"1.25e+1", true, 12.5}, {"-.5", true, -0.5},    {".5", true, 0.5},
      {"+3", true, 3},        {"5.", true, 5},         {"6.283185", true, 6.283185},
      {"1E63", false, 0},    {"0.5E38", true, 0.5e38},   {"1e-63", true, 0},     {"3E-39", true, 3e-39},  {"1.7E38", true, 1.7e38},
      {"1E64", false, 0},     {"1e-64", false, 0},     {"2E38", false, 0},
      // The top of the Real range, (2 - 2^-39) * 2^126, and a value just above it.
      {"1.7014118346031449E38", true, 0x1.fffffffffep+126}, {"1.70141183460400E38", false, 0},
      {"1,5", false, 0},      {"abc", false, 0},       {".", false, 0},
      {"1e", false, 0},       {"1e+", false, 0},       {"$10", false, 0},
      {"1.2.3", false, 0},    {"--1", false, 0},       {"e5", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a parse that reports success without storing a value is caught.
    double v = -99;
    EXPECT_EQ(parse_real_token(c.token, &v), c.valid) << c.token;
    if (c.valid) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.token;
    }
  }
}

TEST(RealToken, ReadsTokensAndGivesZeroAtTheEnd) {
  TextInput in(std::make_unique<MemorySource>(" 3 4\r\n-0.25"));
  EXPECT_EQ(in.read_real(), 3.0);
  EXPECT_EQ(in.read_real(), 4.0);
  EXPECT_EQ(in.read_real(), -0.25);
  EXPECT_EQ(in.read_real(), 0.0);
  // A comma does not separate tokens, so "3,5" is one invalid token and not a 3 followed by a 5.
  TextInput bad(std::make_unique<MemorySource>("3,5"));
  EXPECT_EQ(error_of([&] { bad.read_real(); }), 106);
}

TEST(LineReading, CrEndsALineAndLfAloneIsAnOrdinaryByte) {
  TextInput in(std::make_unique<MemorySource>("ab\ncd\r\nef\rgh"));
  EXPECT_EQ(in.read_whole_line(255), "ab\ncd");
  EXPECT_EQ(in.read_whole_line(255), "ef");  // a CR without LF is one line end
  EXPECT_EQ(in.read_whole_line(255), "gh");
  EXPECT_EQ(in.read_whole_line(255), "");
  // An empty string can also be an empty line; at_end() confirms that the data has run out.
  EXPECT_TRUE(in.at_end());
}

TEST(LineReading, CapacityKeepsTheFirstBytesAndLeavesTheRest) {
  TextInput in(std::make_unique<MemorySource>("abcdefgh\r\nxyz\r\n"));
  EXPECT_EQ(in.read_line(3), "abc");
  EXPECT_EQ(in.read_line(3), "def");
  // "gh" is still unread here. skip_line drops it with its CR LF, so the next read starts at xyz,
  // keeps xy and discards the z with its line end.
  in.skip_line();
  EXPECT_EQ(in.read_whole_line(2), "xy");
  EXPECT_EQ(in.read_whole_line(2), "");
}

TEST(LineReading, SkipTakesOnlyOneLfAfterTheCr) {
  TextInput in(std::make_unique<MemorySource>("a\r\n\nb\r\n"));
  EXPECT_EQ(in.read_whole_line(255), "a");
  // The second LF was not taken with the first line end, so it opens this line as an ordinary
  // byte.
  EXPECT_EQ(in.read_whole_line(255), "\nb");
}

TEST(LineReading, CtrlZEndsTheDataForGood) {
  // The literal is split because c and d are hex digits and would otherwise join the escape.
  TextInput in(std::make_unique<MemorySource>("ab\x1a" "cd\r\nef"));
  EXPECT_EQ(in.read_whole_line(255), "ab");
  EXPECT_EQ(in.read_whole_line(255), "");
  EXPECT_EQ(in.read_int(), 0);
  EXPECT_TRUE(in.at_end());
}

TEST(LineReading, WorksAcrossBlockBoundaries) {
  std::string text;
  // Line lengths run from 0 to 6, so the line ends shift against the block size and a CR and its
  // LF often land in different blocks.
  for (int i = 0; i < 300; ++i) text += std::string(static_cast<std::size_t>(i % 7), 'x') + "\r\n";
  text += "  12 \r\n-5\x1a 9";
  // The text is about 1500 bytes, so step 4096 delivers it in one block and serves as the
  // comparison for the small steps.
  for (std::size_t step : {1u, 2u, 3u, 5u, 4096u}) {
    TextInput in(std::make_unique<TrickleSource>(text, step));
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(in.read_whole_line(255), std::string(static_cast<std::size_t>(i % 7), 'x')) << step;
    }
    EXPECT_EQ(in.read_int(), 12);
    EXPECT_EQ(in.read_int(), -5);
    EXPECT_EQ(in.read_int(), 0);
  }
}

TEST(Chunks, StopAtCtrlZ) {
  // With blocks of 4 the chunks are "hell", "o wo" and "rld"; the third is cut short by the
  // Ctrl-Z, and the next call returns an empty view, which ends the loop.
  TextInput in(std::make_unique<TrickleSource>("hello world\x1a tail", 4));
  std::string all;
  for (std::string_view c = in.read_chunk(); !c.empty(); c = in.read_chunk()) all.append(c);
  EXPECT_EQ(all, "hello world");
}

// The rest of the input after a token: the buffered bytes first (up to a
// Ctrl-Z among them), then the source's own blocks.
TEST(RawBytes, TakeOverAfterWhatWasRead) {
  struct Case {
    std::string text;
    std::size_t trickle;
    std::string rest;
  };
  // With pieces of 3 the first block is "12 ", so only the space is buffered after read_int and
  // the Ctrl-Z arrives in a direct read. With 100 it is in the buffer already and ends the data.
  const Case cases[] = {
      {"12 abc\r\ndef", 100, " abc\r\ndef"},
      {"12 abc\x1a" "def", 100, " abc"},            // a Ctrl-Z in the buffer ends it
      {"12 abc\x1a" "def", 3, " abc\x1a" "def"},   // one read straight from the source passes it on
      {"12", 1, ""},
  };
  for (const auto& c : cases) {
    TextInput in(std::make_unique<TrickleSource>(c.text, c.trickle));
    EXPECT_EQ(in.read_int(), 12);
    std::string rest;
    // Smaller than the 9 bytes left in the first case, so the buffered rest has to come out over
    // two calls, 5 and then 4.
    char buf[5];
    for (std::size_t n; (n = in.read_bytes(buf, sizeof buf)) > 0;) rest.append(buf, n);
    EXPECT_EQ(rest, c.rest) << c.text << " in pieces of " << c.trickle;
  }
}

}  // namespace
}  // namespace etudes
