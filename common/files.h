// The files of the current directory as a program sees them: open for
// reading, create (or empty), delete. Disk files for real runs, memory files
// for tests and fuzzing; programs never touch the file system directly.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "common/byte_io.h"

namespace etudes {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `name` for reading. On failure returns null and sets *error to the
  // DOS error number (2 file not found, 5 access denied, ...).
  virtual std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) = 0;
  // Creates `name`, emptying an existing file. Failure as for open_read.
  virtual std::unique_ptr<ByteSink> create(std::string_view name, int* error) = 0;
  // Deletes `name`; returns 0 or the DOS error number.
  virtual int remove(std::string_view name) = 0;
};

// Files of the process's current directory. A directory of the given name
// cannot be opened or created (access denied).
class DiskFiles : public FileSystem {
 public:
  std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) override;
  std::unique_ptr<ByteSink> create(std::string_view name, int* error) override;
  int remove(std::string_view name) override;
};

// Files held in memory. Names in `unreadable` cannot be opened, names in
// `uncreatable` cannot be created (both access denied), as with a directory of
// that name on disk.
class MemoryFiles : public FileSystem {
 public:
  std::map<std::string, std::string, std::less<>> files;
  std::set<std::string, std::less<>> unreadable;
  std::set<std::string, std::less<>> uncreatable;

  std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) override;
  std::unique_ptr<ByteSink> create(std::string_view name, int* error) override;
  int remove(std::string_view name) override;
};

}  // namespace etudes
