// Hints in plain words on standard error, for a user at a terminal who would
// otherwise be lost: a data file whose lines end in LF alone (where the
// program reads lines up to CR LF), a data file that starts with a UTF-8
// byte-order mark or holds UTF-8 text where code page 866 is expected, and
// the cause of a run-time error stop that a file or console operation raised
// ("knapsack: cannot open rukzak.dat: No such file or directory").
//
// The hints never change what a program does: standard output, its files and
// its exit code stay the same. They are given only when standard error is a
// terminal (the process start-up decides; hint_files is not used otherwise).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/stop.h"

namespace etudes {

// What a data file's first block says about its form.
struct FileForm {
  bool lf_only_lines = false;  // line feeds and no carriage return
  bool utf8_bom = false;       // starts with EF BB BF
  bool utf8_text = false;      // valid UTF-8 with at least one multi-byte character
};
FileForm inspect_first_block(std::string_view bytes);

// The hint lines (without the program's name and the line end) for a file
// of this form; none when nothing is amiss. `reads_lines`: whether the
// program reads lines, so that line ends matter.
std::optional<std::string> form_hint(std::string_view name, const FileForm& form, bool reads_lines);

// The files of a program seen through the hints: every operation goes to
// `files` unchanged. The first block read from a file that the run did not
// create is inspected, and a hint about its form is written at once; a
// failed operation is remembered so that explain_stop can name it.
class HintingFiles : public FileSystem {
 public:
  // `program` names the program in every hint; `write_hint` writes one line
  // (standard error in a process).
  HintingFiles(FileSystem& files, std::string_view program, bool reads_lines,
               void (*write_hint)(std::string_view line));

  std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) override;
  std::unique_ptr<ByteSink> create(std::string_view name, int* error) override;
  int remove(std::string_view name) override;

  // Writes the cause of `stop` when the file operation that failed last
  // raised it ("cannot create res-10.txt: Permission denied"), or when it is
  // a failed read or write of the console ("cannot write standard output:
  // No space left on device").
  void explain_stop(const RuntimeErrorStop& stop);

  // For the wrapped sources and sinks.
  void inspect(std::string_view name, std::string_view first_block);
  void failed(std::string_view operation, std::string_view name, int code, int system_error);
  void hint(std::string_view text);

 private:
  struct Failure {
    std::string what;  // "cannot open rukzak.dat: No such file or directory"
    int code;
  };

  FileSystem& files_;
  std::string program_;
  bool reads_lines_;
  void (*write_hint_)(std::string_view line);
  std::set<std::string, std::less<>> created_;
  std::optional<Failure> last_failure_;
};

// Writes a hint line on standard error.
void write_hint_to_stderr(std::string_view line);

}  // namespace etudes
