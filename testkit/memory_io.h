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

}  // namespace etudes
