// gridsum: three cell counts over the rooms of a field. Reads the field's
// sizes A and B and the positions of its column lines and row lines from
// input.txt, sums per room the ring of cells along its edge, the cells inside
// the ring and the cells on the lines, and writes the three sums to
// output.txt, separated by single blanks and without a line end.
//
// Every number is 16-bit and all arithmetic wraps around modulo 65536. The
// positions are taken in the order given, unsorted and untested; rooms less
// than 2 cells across give rings larger than the room and negative inner
// counts, as the formulas say.
#pragma once

#include <span>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::gridsum {

// The room in each list of positions.
constexpr i16 kMaxPositions = 1000;
// Exit code and message for a list longer than kMaxPositions.
constexpr int kExitTooMany = 3;
constexpr std::string_view kTooMany = "More than 1000 line positions in a list of INPUT.TXT!";

struct CellCounts {
  i16 border_cells = 0;
  i16 inner_cells = 0;
  i16 line_cells = 0;
};

// The three sums for a field of width x height cells with the given lines.
CellCounts count_cells(i16 width, i16 height, std::span<const i16> column_lines,
                       std::span<const i16> row_lines);

// The program: input.txt -> output.txt.
int run(Io& io);

}  // namespace etudes::gridsum
