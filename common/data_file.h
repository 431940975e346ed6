// The run of the programs that read input.txt and write output.txt: open
// input.txt (or report it and end with 1), read it all, close it, compute,
// create output.txt (or report it and end with the program's code), write the
// result, show "See the OUTPUT.TXT", close output.txt, end with 0.
#pragma once

#include <functional>
#include <string_view>

#include "common/program.h"
#include "common/text_input.h"
#include "common/text_output.h"

namespace etudes {

inline constexpr std::string_view kInputFile = "input.txt";
inline constexpr std::string_view kOutputFile = "output.txt";
inline constexpr std::string_view kCantOpenInput = "Can't open INPUT.TXT to read data!";
inline constexpr std::string_view kCantOpenOutput = "Can't open OUTPUT.TXT to write data!";
inline constexpr std::string_view kSeeOutput = "See the OUTPUT.TXT";

struct DataFileSteps {
  // Reads all of input.txt.
  std::function<void(TextInput& input)> read;
  // Computes the result, after input.txt has been closed (may be empty).
  std::function<void()> compute;
  // Writes the result into output.txt.
  std::function<void(TextOutput& output)> write;
  // The exit code when output.txt cannot be created.
  int output_error_code = 2;
};

// Runs the sequence and returns the exit code.
int run_data_file_program(Io& io, const DataFileSteps& steps);

}  // namespace etudes
