// longmul with its standard input closed: both lines read as empty, and the
// product of two empty numbers is 0.
#include <gtest/gtest.h>

#include "testkit/e2e.h"

namespace {

using etudes::testkit::cp866;

TEST(LongmulFailures, ClosedStandardInputReadsAsTwoEmptyLines) {
  auto r = etudes::testkit::run({.program = "longmul", .no_stdin = true});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, cp866("Строка 1:\r\nСтрока 2:\r\nРезультат:\r\n") + "0");
}

}  // namespace
