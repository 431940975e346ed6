/*
 * Checks that to_utf8 and the incremental Utf8Decoder undo each other for all 256 byte values, and
 * what comes out for split and unmappable characters.
 */
#include "common/cp866.h"

#include <gtest/gtest.h>

namespace etudes {
namespace {

TEST(Cp866, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back;
  cp866::Utf8Decoder decoder;
  decoder.decode(cp866::to_utf8(all), &back);
  EXPECT_EQ(back, all);
}

TEST(Cp866, KnownLetters) {
  EXPECT_EQ(cp866::to_utf8("\x8e\xe8\xa8\xa1\xaa\xa0!"), "Ошибка!");
  EXPECT_EQ(cp866::to_utf8("\xfe"), "■");
  EXPECT_EQ(cp866::to_utf8("\xf0\xf1"), "Ёё");
}

TEST(Cp866, DecoderKeepsSplitCharactersAndMarksUnknownOnes) {
  std::string out;
  cp866::Utf8Decoder decoder;
  std::string text = "Да€";
  // The first letter takes two UTF-8 bytes, so one byte alone must yield nothing until the next
  // call completes it.
  decoder.decode(text.substr(0, 1), &out);
  EXPECT_EQ(out, "");
  decoder.decode(text.substr(1), &out);
  EXPECT_EQ(out, "\x84\xa0?");
}

}  // namespace
}  // namespace etudes
