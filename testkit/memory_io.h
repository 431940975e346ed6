// Stand-ins in memory for what a program sees of the world, for tests, fuzz
// targets and benchmarks: a byte source over a string, a sink that appends to
// one, the files of a directory, and a console whose input is given and whose
// output is kept.
//
// MemoryFiles behaves as a directory on disk would: a name in `unreadable` or
// `uncreatable` cannot be opened or created (access denied, as a directory of
// that name), one in `unremovable` cannot be deleted; a created file grows as
// bytes are written. Every call is logged ("open NAME", "create NAME",
// "remove NAME", in order, whether it succeeds or not), and a removed file's
// last bytes are kept in `removed`, so a test can check what a program did
// with files that are gone by the end of the run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/byte_io.h"
#include "common/console.h"
#include "common/files.h"
#include "common/program.h"

namespace etudes {

// A source over bytes held in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* buf, std::size_t n) override;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// A sink that appends to a string it does not own.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string* out) : out_(out) {}
  void write(const char* p, std::size_t n) override { out_->append(p, n); }

 private:
  std::string* out_;
};

class MemoryFiles : public FileSystem {
 public:
  using Names = std::set<std::string, std::less<>>;
  std::map<std::string, std::string, std::less<>> files;
  Names unreadable;
  Names uncreatable;
  Names unremovable;
  // Pairs of names that same_file reports as one file.
  std::set<std::pair<std::string, std::string>, std::less<>> same;
  std::vector<std::string> log;
  std::map<std::string, std::string, std::less<>> removed;

  std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) override;
  std::unique_ptr<ByteSink> create(std::string_view name, int* error) override;
  int remove(std::string_view name) override;
  bool same_file(std::string_view a, std::string_view b) override;
};

// A console in memory: `input` is what is typed (or redirected), `output()`
// what was written.
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(std::string input = {});
  const std::string& output() {
    flush();
    return output_;
  }

 private:
  std::string output_;
};

// What a program run in memory gave: its exit code and its console output.
struct MemoryRun {
  int exit_code;
  std::string out;
};

// Runs `program` as a process would (run_program) over `files`, with `typed`
// as the console's input.
MemoryRun run_in_memory(ProgramMain program, MemoryFiles& files, std::string typed = {});

// A fixture for a data-file program run in memory: run_with puts input.txt
// (and an old output.txt when given) in a fresh directory and runs the
// program; `out` is its console output, output() what it left in output.txt.
template <ProgramMain kProgram>
class DataFileRun : public ::testing::Test {
 protected:
  int run_with(const std::string& input, const char* old_output = nullptr) {
    files = MemoryFiles{};
    files.files["input.txt"] = input;
    if (old_output) files.files["output.txt"] = old_output;
    MemoryRun r = run_in_memory(kProgram, files);
    out = r.out;
    return r.exit_code;
  }
  std::string output() { return files.files["output.txt"]; }

  MemoryFiles files;
  std::string out;
};

}  // namespace etudes
