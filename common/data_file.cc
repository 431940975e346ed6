/*
 * Runs the caller's steps in a fixed order around the two files; a file that cannot be opened or
 * created ends the run early with a console message.
 */
#include "common/data_file.h"

namespace etudes {

int run_data_file_program(Io& io, const DataFileSteps& steps) {
  int error = 0;
  std::unique_ptr<ByteSource> source = io.files.open_read(kInputFile, &error);
  if (!source) {
    io.console.write_line(kCantOpenInput);
    return 1;
  }
  {
    TextInput input(std::move(source));
    steps.read(input);
    input.close();
  }
  // Calling an empty std::function throws, so the optional step is tested first.
  if (steps.compute) steps.compute();
  std::unique_ptr<ByteSink> sink = io.files.create(kOutputFile, &error);
  if (!sink) {
    io.console.write_line(kCantOpenOutput);
    return steps.output_error_code;
  }
  TextOutput output(std::move(sink));
  steps.write(output);
  output.flush();
  io.console.write_line(kSeeOutput);
  output.close();
  return 0;
}

}  // namespace etudes
