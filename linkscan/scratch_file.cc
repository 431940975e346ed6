/*
 * Ties the scratch file's life to its guard: create takes the lock before it looks at the name,
 * and exists_ tells the destructor whether there is a file to delete.
 */
#include "linkscan/scratch_file.h"

#include "common/restore.h"
#include "common/stop.h"

namespace etudes {

ScratchFile::~ScratchFile() {
  if (!exists_) return;
  try {
    files_.remove(name_);  // already on the way out: a failure cannot be reported
  } catch (...) {
  }
  drop_removal(removal_);
}

std::unique_ptr<ByteSink> ScratchFile::create(int* error) {
  files_.lock_directory(kWaitingNote);
  if (files_.same_file(name_, input_)) {
    *error = kSameAsInput;
    return nullptr;
  }
  std::unique_ptr<ByteSink> sink = files_.create_new(name_, error);
  if (sink) {
    // Set only after a successful create, so a file the run did not make is left alone.
    exists_ = true;
    removal_ = add_removal(name_);
  }
  return sink;
}

std::unique_ptr<ByteSource> ScratchFile::open_read() {
  int error = 0;
  std::unique_ptr<ByteSource> source = files_.open_read(name_, &error);
  if (!source) runtime_error_stop(error);
  return source;
}

void ScratchFile::remove() {
  int error = files_.remove(name_);
  if (error != 0) runtime_error_stop(error);
  // Reached only when the deletion worked; after a failure the destructor tries again.
  exists_ = false;
  drop_removal(removal_);
  removal_ = -1;
}

}  // namespace etudes
