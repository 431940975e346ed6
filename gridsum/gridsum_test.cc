/*
 * Checks the three room sums through whole runs over in-memory files with fixed expected texts,
 * through 200 random fields where the formulas must match a plain count of cells, and through one
 * run of the built program. The random fields keep to layouts where formula and count agree;
 * wrapping, unsorted or narrow rooms are pinned by fixed texts instead.
 */
#include "gridsum/gridsum.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "testkit/e2e.h"
#include "testkit/memory_io.h"

namespace etudes::gridsum {
namespace {

// gridsum run in-process over a directory in memory.
using GridsumRun = DataFileRun<run>;

struct Case {
  const char* what;
  std::string input;
  std::string output;
};

TEST_F(GridsumRun, Inputs) {
  const Case cases[] = {
      {"two rooms", "10 7 3 2\r\n1 5 10\r\n1 7\r\n", "26 9 35"},
      {"one column line", "10 7 1 2\r\n5\r\n1 7\r\n", "0 0 16"},
      {"one row line", "10 7 3 1\r\n1 5 10\r\n1\r\n", "0 0 16"},
      {"sizes only", "10 7", "0 0 16"},
      {"rest of the first line skipped", "10 7 3 2 rooms: x y\r\n1 5 10\r\n1 7\r\n", "26 9 35"},
      {"positions over lines, rest skipped", "10 7\r\n3\r\n2\r\n1 5\r\n10 junk\r\n1\r\n7", "26 9 35"},
      {"no column lines: a whole line skipped", "10 7 0 2\r\nnot numbers\r\n1 7\r\n", "0 0 16"},
      {"a LF alone ends no line", "10 7 3 2\nx\r\n1 5 10\r\n1 7\r\n", "26 9 35"},
      {"a missing position reads as 0", "10 7 3 2\r\n1 5 10\r\n1", "-2 -12 21"},
      {"room cells wrap", "302 302 2 2\r\n1 302\r\n1 302", "1196 23268 1204"},
      {"line cells wrap", "30000 30000 0 0", "0 0 -5537"},
      {"sizes read in 16 bits", "65546 7 0 0", "0 0 16"},
      {"rooms one cell across", "3 3 2 2\r\n1 3\r\n1 3", "0 1 8"},
      {"lists out of order", "10 7 2 2\r\n10 1\r\n1 7", "-14 -36 12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_with(c.input), 0) << c.what;
    EXPECT_EQ(out, "See the OUTPUT.TXT\r\n") << c.what;
    EXPECT_EQ(output(), c.output) << c.what;
  }
}

// Counts the cells of a field cell by cell: on a line, next to a line (in
// the same room), or further inside.
CellCounts count_by_cells(int width, int height, const std::vector<i16>& columns,
                          const std::vector<i16>& rows) {
  std::set<int> col(columns.begin(), columns.end()), row(rows.begin(), rows.end());
  int border = 0, inner = 0, line = 0;
  for (int x = 1; x <= width; ++x) {
    for (int y = 1; y <= height; ++y) {
      // Lines are tested first, so a crossing counts once and a line cell next to another line is
      // not taken for a border cell.
      if (col.count(x) || row.count(y)) {
        ++line;
      } else if (col.count(x - 1) || col.count(x + 1) || row.count(y - 1) || row.count(y + 1)) {
        ++border;
      } else {
        ++inner;
      }
    }
  }
  return {wrap16(border), wrap16(inner), wrap16(line)};
}

// Positions from 1 to size with gaps of at least 2 cells between them.
std::vector<i16> random_lines(std::mt19937& rng, int* size) {
  std::vector<i16> lines{1};
  int count = 1 + static_cast<int>(rng() % 6);
  // A step of 3 to 8 leaves 2 to 7 free cells between lines. With one free cell each way the
  // formula's ring is (1 + 1) * 2 - 4 = 0 where the cell count finds 1.
  for (int k = 0; k < count; ++k) lines.push_back(static_cast<i16>(lines.back() + 3 + rng() % 6));
  *size = lines.back();
  return lines;
}

TEST(Gridsum, FormulasMatchACellByCellCountWhenEdgesAreLines) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    int width = 0, height = 0;
    std::vector<i16> columns = random_lines(rng, &width);
    std::vector<i16> rows = random_lines(rng, &height);
    CellCounts got = count_cells(static_cast<i16>(width), static_cast<i16>(height), columns, rows);
    CellCounts want = count_by_cells(width, height, columns, rows);
    ASSERT_EQ(got.border_cells, want.border_cells) << trial;
    ASSERT_EQ(got.inner_cells, want.inner_cells) << trial;
    ASSERT_EQ(got.line_cells, want.line_cells) << trial;
  }
}

std::string positions(int from, int to) {
  std::string t;
  for (int p = from; p <= to; ++p) t += std::to_string(p) + (p % 20 ? " " : "\r\n");
  return t + "\r\n";
}

TEST_F(GridsumRun, ListsOfAThousandFitOneMoreIsRefused) {
  // Neighbouring columns leave a gap width of 0 and the row gap is 1, so each of the 999 rooms
  // adds -2 to the ring sum, 2 to the inner sum and 2 to the starting 1002 line cells.
  EXPECT_EQ(run_with("1000 3 1000 2\r\n" + positions(1, 1000) + "1 3\r\n"), 0);
  EXPECT_EQ(output(), "-1998 1998 3000");

  // Either list alone being too long must stop the run before the old output is replaced.
  for (const std::string first_line : {"1001 3 1001 2\r\n", "3 1001 2 1001\r\n"}) {
    EXPECT_EQ(run_with(first_line + positions(1, 1001) + positions(1, 1001), "old"), kExitTooMany) << first_line;
    EXPECT_EQ(out, std::string(kTooMany) + "\r\n");
    EXPECT_EQ(output(), "old");
  }
}

// The built program, on two rooms.
TEST(Gridsum, EndToEnd) {
  auto r = testkit::run({.program = "gridsum", .files = {{"input.txt", "10 7 3 2\r\n1 5 10\r\n1 7\r\n"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n");
  EXPECT_EQ(r.files["output.txt"], "26 9 35");
}

}  // namespace
}  // namespace etudes::gridsum
