// What the first block of a data file says about its form.
#include "common/hints.h"

#include <gtest/gtest.h>

namespace etudes {
namespace {

TEST(InspectFirstBlock, TellsTheFormsApart) {
  struct Row {
    std::string bytes;
    bool lf_only, bom, utf8;
  };
  const Row rows[] = {
      {"1 2\r\n3 4\r\n", false, false, false},
      {"1 2\n3 4\n", true, false, false},
      {"1 2\r\n3 4\n", false, false, false},               // mixed: the CR LF lines are read right
      {"no line end at all", false, false, false},
      {"\xEF\xBB\xBF" "2\r\n", false, true, true},
      {"\xD0\x9C\xD0\xB8\xD1\x80\r\n", false, false, true},  // "Мир" in UTF-8
      {"\x8c\xa8\xe0\r\n", false, false, false},              // "Мир" in code page 866
      {"\xD0\x9C\xD0", false, false, true},                   // a character cut at the block's end
      {"\xD0\x9C\x8c\xa8", false, false, false},              // UTF-8, then code page 866
      {"\xC0\x80", false, false, false},                      // an overlong form is no UTF-8
  };
  for (const Row& row : rows) {
    FileForm form = inspect_first_block(row.bytes);
    EXPECT_EQ(form.lf_only_lines, row.lf_only) << row.bytes;
    EXPECT_EQ(form.utf8_bom, row.bom) << row.bytes;
    EXPECT_EQ(form.utf8_text, row.utf8) << row.bytes;
  }
}

TEST(FormHint, LineEndsMatterOnlyToProgramsThatReadLines) {
  FileForm lf{.lf_only_lines = true};
  EXPECT_TRUE(form_hint("input.txt", lf, true));
  EXPECT_FALSE(form_hint("input.txt", lf, false));
  EXPECT_FALSE(form_hint("input.txt", FileForm{}, true));
}

}  // namespace
}  // namespace etudes
