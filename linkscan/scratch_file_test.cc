/*
 * Drives the guard over files in memory through its ways out: a stop that unwinds past it, a
 * create that fails or is refused, and calls made after the file is gone.
 */
#include "linkscan/scratch_file.h"

#include <gtest/gtest.h>

#include "common/stop.h"
#include "testkit/memory_io.h"

namespace etudes {
namespace {

TEST(ScratchFile, RemovedWhenAStopUnwindsPastIt) {
  MemoryFiles files;
  try {
    ScratchFile scratch(files, "tmp.$$$", "in.txt");
    int error = 0;
    auto sink = scratch.create(&error);
    ASSERT_TRUE(sink);
    sink->write("x", 1);
    // Leaves the block by an exception; the sink, declared after the guard, is destroyed first,
    // and then the guard deletes the file.
    end_program(4);
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exit_code, 4);
  }
  EXPECT_TRUE(files.files.empty());
}

TEST(ScratchFile, NothingRemovedWhenItWasNeverCreated) {
  MemoryFiles files;
  files.files["tmp.$$$"] = "someone's";
  files.uncreatable.insert("tmp.$$$");
  {
    ScratchFile scratch(files, "tmp.$$$", "in.txt");
    int error = 0;
    EXPECT_FALSE(scratch.create(&error));
    EXPECT_EQ(error, 5);
  }
  EXPECT_EQ(files.files["tmp.$$$"], "someone's");
}

TEST(ScratchFile, RefusedWhenItIsTheInputItself) {
  MemoryFiles files;
  files.files["in.txt"] = "pages";
  files.files["tmp.$$$"] = "pages";
  // Marks the two names as one file, which create must notice before it removes or empties
  // anything.
  files.same.insert({"in.txt", "tmp.$$$"});
  {
    ScratchFile scratch(files, "tmp.$$$", "in.txt");
    int error = 0;
    EXPECT_FALSE(scratch.create(&error));
    EXPECT_EQ(error, ScratchFile::kSameAsInput);
  }
  EXPECT_EQ(files.files["in.txt"], "pages");
  EXPECT_EQ(files.files["tmp.$$$"], "pages");
}

TEST(ScratchFile, RemoveAndOpenFailuresAreRuntimeErrors) {
  MemoryFiles files;
  ScratchFile scratch(files, "tmp.$$$", "in.txt");
  int error = 0;
  ASSERT_TRUE(scratch.create(&error));
  scratch.remove();
  EXPECT_TRUE(files.files.empty());
  try {
    // remove does not consult exists_, so a second call asks for the deletion again and stops with
    // 2, file not found.
    scratch.remove();
    FAIL();
  } catch (const RuntimeErrorStop& stop) {
    EXPECT_EQ(stop.code, 2);
  }
  try {
    scratch.open_read();
    FAIL();
  } catch (const RuntimeErrorStop& stop) {
    EXPECT_EQ(stop.code, 2);
  }
}

}  // namespace
}  // namespace etudes
