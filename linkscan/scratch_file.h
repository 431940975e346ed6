// A scratch file in the current directory that is removed on every way out
// of a run once it has been created: the normal path removes it at its place
// in the sequence; a stop of any kind before that (a refusal, a run-time
// error) removes it when the guard goes out of scope.
//
// The guard must outlive every sink and source open on the file, so declare
// it before them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/files.h"

namespace etudes {

class ScratchFile {
 public:
  ScratchFile(FileSystem& files, std::string_view name) : files_(files), name_(name) {}
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Creates (or empties) the file; null and *error set when that fails, and
  // then nothing is removed later (a directory of that name stays).
  std::unique_ptr<ByteSink> create(int* error);
  // Opens the created file for reading; a failure is the run-time error stop
  // with its DOS error number.
  std::unique_ptr<ByteSource> open_read();
  // Deletes the file now; a failure is the run-time error stop.
  void remove();

 private:
  FileSystem& files_;
  std::string name_;
  bool exists_ = false;
};

}  // namespace etudes
