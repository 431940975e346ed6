// Code page 866 to the terminal's character set and back.
#include "common/charset.h"

#include <gtest/gtest.h>

namespace etudes {
namespace {

// "Да, ёж" and a box corner in code page 866.
const std::string kText = "\x84\xa0, \xf1\xa6 \xc9";

TEST(TerminalCharset, EncodesInTheSetAndMarksWhatItLacks) {
  struct Row {
    std::string set, bytes;
  };
  const Row rows[] = {
      {"UTF-8", "\xd0\x94\xd0\xb0, \xd1\x91\xd0\xb6 \xe2\x95\x94"},
      {"KOI8-R", "\xe4\xc1, \xa3\xd6 \xa5"},
      {"CP1251", "\xc4\xe0, \xb8\xe6 ?"},        // no box drawing in CP1251
      {"ISO-8859-5", "\xb4\xd0, \xf1\xd6 ?"},
      {"CP866", kText},
      {"no-such-set", kText},                     // unknown: the bytes as they are
  };
  // The set name is streamed into the failure message because the rows share one assertion.
  for (const Row& row : rows) {
    TerminalCharset set(row.set);
    EXPECT_EQ(set.encode(kText), row.bytes) << row.set;
  }
}

// Pieces of one byte split each multi-byte character, and pieces of three cut the two-byte UTF-8
// letters in the middle, so the decoder has to carry bytes from call to call. GB18030 does the
// same for the table-driven path.
TEST(TerminalCharset, DecodesEveryLetterBackInAnyPieces) {
  std::string letters;
  for (int b = 0x80; b < 0xB0; ++b) letters.push_back(static_cast<char>(b));
  // The bytes from 0xB0 to 0xDF are left out: they are box drawing, which CP1251 lacks and would
  // return as '?'.
  for (int b = 0xE0; b < 0xF2; ++b) letters.push_back(static_cast<char>(b));
  for (const char* name : {"UTF-8", "KOI8-R", "CP1251", "ISO-8859-5", "GB18030", "CP866"}) {
    TerminalCharset set(name);
    std::string typed = set.encode(letters + "ok");
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, typed.size()}) {
      TerminalCharset::Decoder decoder(set);
      std::string back;
      for (std::size_t i = 0; i < typed.size(); i += piece) decoder.decode(typed.substr(i, piece), &back);
      EXPECT_EQ(back, letters + "ok") << name << " in pieces of " << piece;
    }
  }
}

TEST(TerminalCharset, TypedCharactersTheCodePageLacksBecomeQuestionMarks) {
  TerminalCharset cp1251("CP1251");
  TerminalCharset::Decoder decoder(cp1251);
  std::string back;
  // No table key begins with 0x80, so it gives '?' at once, z matches itself, and 0xC0 becomes
  // 0x80, the code page's own А.
  decoder.decode("\x80z\xc0", &back);  // Ђ (not in code page 866), z, А
  EXPECT_EQ(back, "?z\x80");
}

TEST(TerminalCharset, AppendsACodePointThroughTheCodePage) {
  struct Row {
    std::string set;
    char32_t code_point;
    std::string bytes;
  };
  // For KOI8-R, ▀ first becomes 0xDF in the code page and then 0x8B. ☺ has no code page byte, so
  // only the UTF-8 row keeps it.
  const Row rows[] = {
      {"UTF-8", U'▀', "\xe2\x96\x80"}, {"KOI8-R", U'▀', "\x8b"}, {"CP866", U'▀', "\xdf"},
      {"KOI8-R", U'Ж', "\xf6"},          {"KOI8-R", U'☺', "?"},    {"UTF-8", U'☺', "\xe2\x98\xba"},
  };
  for (const Row& row : rows) {
    std::string out;
    TerminalCharset(row.set).append_code_point(row.code_point, &out);
    EXPECT_EQ(out, row.bytes) << row.set;
  }
}

}  // namespace
}  // namespace etudes
