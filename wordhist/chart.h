// The bar chart of the word-length counts: one column per length 1 to 25,
// one row per unit of the largest count. Row r (from 1, top to bottom) has "*"
// in the column of length L when the largest count minus the count of L is
// less than r, and the byte 254 (a filled square in code page 866) otherwise;
// each row is 25 bytes and CR LF. All counts 0: no rows.
#pragma once

#include "common/text_output.h"
#include "wordhist/word_count.h"

namespace etudes::wordhist {

constexpr char kMark = '*';
constexpr char kFilled = '\xfe';

void write_chart(TextOutput& out, const LengthCounts& counts);

}  // namespace etudes::wordhist
