// What every fuzz target shares: one run of a program's logic with its
// console and files in memory, run twice to see that the outcome depends on
// the input alone, and the checks on an outcome that hold for every input.
// A failed check prints what broke and aborts, which libFuzzer reports as a
// finding with the input that caused it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/program.h"

namespace etudes::fuzz {

using Files = std::map<std::string, std::string, std::less<>>;

struct Outcome {
  int exit_code = 0;
  std::string console;  // every byte written on the console
  Files files;          // the files as the run left them
  bool operator==(const Outcome&) const = default;
};

// One run of `program` with `typed` as the console input and `files` as the
// current directory.
Outcome run_once(ProgramMain program, std::string_view typed, const Files& files);

// Two runs of the same input; they must give the same exit code, console
// bytes and files.
Outcome run_twice(ProgramMain program, std::string_view typed, const Files& files);

// Prints `what` (and the outcome, when given) and aborts.
[[noreturn]] void fail(std::string_view what);
[[noreturn]] void fail(std::string_view what, const Outcome& outcome);

// The exit code is one of `allowed`; a code of the run-time error stop must
// end the console output with its message.
void expect_exit_code(const Outcome& outcome, std::initializer_list<int> allowed,
                      std::initializer_list<int> runtime_errors);

// The program's files came out as a data-file run leaves them: `output`
// exists exactly when the run completed (exit code 0, the console's last line
// "See the OUTPUT.TXT" when `see_output`), and no other file than `inputs`
// and `output` is left behind.
void expect_data_file_outcome(const Outcome& outcome, std::string_view output,
                              std::initializer_list<std::string_view> inputs,
                              bool see_output = true);

// What a model of a data-file program says a run gives: its exit code and,
// for a completed run, the bytes of its output file.
struct Expected {
  int exit_code = 0;
  std::string output;
};

// The run ended as the model says: the same exit code and, when it
// completed, the same bytes in `output_name`; `rules` names the model in
// the report.
void expect_model(const Outcome& outcome, const Expected& expected, std::string_view output_name,
                  std::string_view rules);

// One data-file run of `program` with `text` as input.txt, checked as a whole:
// the exit code is one of `codes` (0 and the program's own) or the run-time
// error 106; the files are as a data-file run leaves them; and the run ends as
// `expected` (the model named `rules`) says.
void check_data_file_run(ProgramMain program, std::string_view text, std::initializer_list<int> codes,
                         const Expected& expected, std::string_view rules);

// The bytes as a string.
inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Makes graphics programs draw in memory only.
void use_offscreen_screen();

}  // namespace etudes::fuzz
