// The files of the current directory as a program sees them: open for
// reading, create (or empty), delete. Disk files for real runs (tests and
// fuzzing hand in files in memory); programs never touch the file system
// directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

  // Creates `name` as a new file, after removing whatever had that name (a
  // file, a link): nothing is ever written through a link or into a file
  // that has another name too. Failure as for open_read.
  virtual std::unique_ptr<ByteSink> create_new(std::string_view name, int* error) { return create(name, error); }
  // Whether the two names lead to one and the same file.
  virtual bool same_file(std::string_view, std::string_view) { return false; }
  // Takes the advisory lock of the directory, waiting while another process
  // holds it (after writing `waiting_note` and a line end on standard error),
  // and holds it while this object lives. A directory that cannot be locked
  // (no read permission, a file system without locks) is used unlocked.
  virtual void lock_directory(std::string_view /*waiting_note*/) {}
};

// Files of the process's current directory. A directory of the given name
// cannot be opened or created (access denied). A file being created is
// removed when a signal ends the program before the file is closed, so that
// a cut-off result never looks like a whole one.
class DiskFiles : public FileSystem {
 public:
  DiskFiles() = default;
  ~DiskFiles() override;
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

  std::unique_ptr<ByteSource> open_read(std::string_view name, int* error) override;
  std::unique_ptr<ByteSink> create(std::string_view name, int* error) override;
  int remove(std::string_view name) override;
  std::unique_ptr<ByteSink> create_new(std::string_view name, int* error) override;
  bool same_file(std::string_view a, std::string_view b) override;
  void lock_directory(std::string_view waiting_note) override;

 private:
  std::unique_ptr<ByteSink> open_sink(std::string_view name, int flags, int* error);

  int lock_fd_ = -1;
};

}  // namespace etudes
