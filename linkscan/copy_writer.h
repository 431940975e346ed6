// The writes of the page copy on a helper thread, so that the system's work
// of taking one block into input.$$$ runs while the next block is read and
// marked. One write is in flight at a time: submit() waits for the one before
// to end, so a caller that fills two buffers in turn may refill the one it
// submitted last but one. The bytes reach the output in the order submitted,
// exactly as if each submit() were a write of its own.
//
// A failed write (a run-time error stop) is raised in the calling thread by
// the next submit() or by finish(), before anything else the caller did
// after submitting it: a caller that meets a stop of its own while a write
// may be in flight calls finish() first, so that the run ends as it would
// have with each write done at once. The writer is joined on every way out.
// Without a second processor, in the browser, or when no thread can be had,
// submit() writes at once.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "common/text_output.h"

namespace etudes::linkscan {

class CopyWriter {
 public:
  explicit CopyWriter(TextOutput& out) : out_(out) {}
  ~CopyWriter();
  CopyWriter(const CopyWriter&) = delete;
  CopyWriter& operator=(const CopyWriter&) = delete;

  // Writes `bytes`, which stay untouched until the next submit() or
  // finish() returns; raises the failure of an earlier write.
  void submit(std::string_view bytes);
  // Waits for the write in flight; raises the failure of any write.
  void finish();
  // Whether the writes go through the helper (for tests).
  bool on_helper() const { return helper_.joinable(); }

 private:
  // Starts the helper; false when no thread is to be had.
  bool start_helper();
  void write_submitted();

  TextOutput& out_;
  bool tried_helper_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string_view pending_;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread helper_;
};

}  // namespace etudes::linkscan
