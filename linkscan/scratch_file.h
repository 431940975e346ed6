// The scratch file of a run, in the current directory. Runs in one directory
// take turns: the directory's advisory lock is taken before the file is
// created and held to the end of the run, so a second run waits (with a note
// on standard error) instead of sharing the file. The file is created new
// (a stale file or link of its name is removed first), so a planted link
// never sends the copy into another file; when the name leads to the run's
// input itself, nothing is touched and the run is refused.
//
// Once created, the file is gone on every way out: the normal path removes
// it at its place in the sequence; a stop of any kind before that (a
// refusal, a run-time error) removes it when the guard goes out of scope; a
// signal that ends the program removes it before the program ends.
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
  // `input` names the file the run reads, which the scratch file must not be.
  ScratchFile(FileSystem& files, std::string_view name, std::string_view input)
      : files_(files), name_(name), input_(input) {}
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // The *error of create when the scratch name leads to the input file.
  static constexpr int kSameAsInput = -1;
  // The note on standard error while another run holds the directory.
  static constexpr std::string_view kWaitingNote =
      "Another run is using INPUT.$$$ in this directory; waiting for it to end.";

  // Takes the directory's lock and creates the file. Null and *error set when
  // the name leads to the input (kSameAsInput) or the file cannot be created
  // (the DOS error number); then nothing is removed later (a directory of
  // that name stays).
  std::unique_ptr<ByteSink> create(int* error);
  // Opens the created file for reading; a failure is the run-time error stop
  // with its DOS error number.
  std::unique_ptr<ByteSource> open_read();
  // Deletes the file now; a failure is the run-time error stop.
  void remove();

 private:
  FileSystem& files_;
  std::string name_;
  std::string input_;
  bool exists_ = false;
  int removal_ = -1;  // the slot that removes the file on a signal
};

}  // namespace etudes
