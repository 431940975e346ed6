/*
 * Checks the in-memory directory and console by calling them directly, without running a program
 * on them.
 */
#include "testkit/memory_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace etudes {
namespace {

// Takes one directory through successful and refused calls; 2 is the code for a missing name, 5
// for a denied one.
TEST(MemoryFiles, LogsEveryCallAndKeepsWhatARemovedFileHeld) {
  MemoryFiles files;
  files.files["in"] = "abc";
  files.uncreatable.insert("locked");
  files.unremovable.insert("stuck");
  int error = 0;
  EXPECT_TRUE(files.open_read("in", &error));
  EXPECT_FALSE(files.open_read("none", &error));
  EXPECT_EQ(error, 2);
  EXPECT_FALSE(files.create("locked", &error));
  EXPECT_EQ(error, 5);
  {
    auto sink = files.create("tmp", &error);
    sink->write("x", 1);
    EXPECT_EQ(files.files["tmp"], "x");  // on the "disk" as soon as it is written
    sink->write("yz", 2);
  }
  // Put straight into the map, so the log expected below has no "create stuck".
  files.files["stuck"] = "";
  EXPECT_EQ(files.remove("stuck"), 5);
  EXPECT_EQ(files.remove("tmp"), 0);
  EXPECT_EQ(files.remove("tmp"), 2);
  EXPECT_EQ(files.log, (std::vector<std::string>{"open in", "open none", "create locked", "create tmp",
                                                  "remove stuck", "remove tmp", "remove tmp"}));
  EXPECT_EQ(files.removed["tmp"], "xyz");
  EXPECT_EQ(files.files.count("tmp"), 0u);
  // A refused removal leaves the file where it was.
  EXPECT_EQ(files.files.count("stuck"), 1u);
}

TEST(MemoryConsole, GivesTheInputAndKeepsTheOutput) {
  MemoryConsole console("12 34\r\n");
  // Reading stops after the first number; the 34 stays unread.
  EXPECT_EQ(console.in().read_int16(), 12);
  console.write_line("ok");
  EXPECT_EQ(console.output(), "ok\r\n");
}

}  // namespace
}  // namespace etudes
