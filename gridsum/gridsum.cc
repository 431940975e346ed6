#include "gridsum/gridsum.h"

#include <vector>

#include "common/data_file.h"
#include "common/number_text.h"
#include "common/stop.h"

namespace etudes::gridsum {

CellCounts count_cells(i16 width, i16 height, std::span<const i16> column_lines,
                       std::span<const i16> row_lines) {
  CellCounts c;
  // The first row and the first column of the field; every room adds its own
  // right-hand and lower line segments and their crossing.
  c.line_cells = sub16(add16(width, height), 1);
  for (std::size_t i = 1; i < row_lines.size(); ++i) {
    for (std::size_t j = 1; j < column_lines.size(); ++j) {
      const i16 gap_width = sub16(sub16(column_lines[j], column_lines[j - 1]), 1);
      const i16 gap_height = sub16(sub16(row_lines[i], row_lines[i - 1]), 1);
      const i16 ring_cells = sub16(mul16(add16(gap_width, gap_height), 2), 4);
      c.border_cells = add16(c.border_cells, ring_cells);
      c.inner_cells = sub16(add16(mul16(gap_width, gap_height), c.inner_cells), ring_cells);
      c.line_cells = add16(c.line_cells, add16(add16(gap_width, gap_height), 1));
    }
  }
  return c;
}

namespace {

// `count` positions (none when count is 0 or less), spread over any lines.
std::vector<i16> read_positions(TextInput& in, i16 count) {
  std::vector<i16> positions;
  for (i16 k = 0; k < count; ++k) positions.push_back(in.read_int16());
  return positions;
}

}  // namespace

int run(Io& io) {
  i16 width = 0, height = 0;
  std::vector<i16> column_lines, row_lines;
  CellCounts counts;
  return run_data_file_program(io, {
      .read =
          [&](TextInput& in) {
            width = in.read_int16();
            height = in.read_int16();
            const i16 column_count = in.read_int16();
            const i16 row_count = in.read_int16();
            in.skip_line();
            if (column_count > kMaxPositions || row_count > kMaxPositions) {
              io.console.write_line(kTooMany);
              end_program(kExitTooMany);
            }
            column_lines = read_positions(in, column_count);
            in.skip_line();  // the rest of the last column line's line, or a whole line
            row_lines = read_positions(in, row_count);
          },
      .compute = [&] { counts = count_cells(width, height, column_lines, row_lines); },
      .write =
          [&](TextOutput& out) {
            out.write(decimal_text(counts.border_cells) + " " + decimal_text(counts.inner_cells) +
                      " " + decimal_text(counts.line_cells));
          },
  });
}

}  // namespace etudes::gridsum
