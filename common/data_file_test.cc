/*
 * Drives run_data_file_program through run_program with a small doubling program, over a console
 * and files held in memory. The tests compare the exit code and the console text and, where it
 * matters, what became of output.txt.
 */
#include "common/data_file.h"

#include <gtest/gtest.h>

#include "common/stop.h"
#include "testkit/memory_io.h"

namespace etudes {
namespace {

// A data-file program that copies the first number of input.txt, doubled.
int doubling(Io& io) {
  // The steps share n by reference; they are called before run_data_file_program returns, so n
  // outlives them.
  i32 n = 0;
  return run_data_file_program(io, {
      .read = [&](TextInput& in) { n = in.read_int(); },
      .compute = [&] { n *= 2; },
      .write = [&](TextOutput& out) { out.write(std::to_string(n)); },
  });
}

TEST(DataFile, CompletedRun) {
  MemoryConsole console;
  MemoryFiles files;
  files.files["input.txt"] = "21\r\n";
  // Longer than the new result, so leftovers would show if the file were not emptied.
  files.files["output.txt"] = "old contents";
  Io io{console, files};
  EXPECT_EQ(run_program(doubling, io), 0);
  EXPECT_EQ(files.files["output.txt"], "42");
  EXPECT_EQ(console.output(), "See the OUTPUT.TXT\r\n");
}

TEST(DataFile, MissingInputIsCode1AndOutputUntouched) {
  MemoryConsole console;
  MemoryFiles files;
  files.files["output.txt"] = "keep";
  Io io{console, files};
  EXPECT_EQ(run_program(doubling, io), 1);
  EXPECT_EQ(console.output(), "Can't open INPUT.TXT to read data!\r\n");
  EXPECT_EQ(files.files["output.txt"], "keep");
}

TEST(DataFile, UncreatableOutputIsCode2) {
  MemoryConsole console;
  MemoryFiles files;
  files.files["input.txt"] = "1";
  files.uncreatable.insert("output.txt");
  Io io{console, files};
  EXPECT_EQ(run_program(doubling, io), 2);
  EXPECT_EQ(console.output(), "Can't open OUTPUT.TXT to write data!\r\n");
}

TEST(DataFile, BadNumberIsTheRuntimeErrorStop) {
  MemoryConsole console;
  MemoryFiles files;
  files.files["input.txt"] = "x1";
  Io io{console, files};
  EXPECT_EQ(run_program(doubling, io), 106);
  EXPECT_TRUE(console.output().starts_with("Runtime error 106 at ")) << console.output();
  EXPECT_TRUE(console.output().ends_with(".\r\n"));
  // count is used because operator[] would insert the name. The stop leaves the read step before
  // output.txt is created.
  EXPECT_EQ(files.files.count("output.txt"), 0u);
}

}  // namespace
}  // namespace etudes
