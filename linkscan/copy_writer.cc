#include "linkscan/copy_writer.h"

#include <pthread.h>

#include <csignal>
#include <system_error>

namespace etudes::linkscan {

CopyWriter::~CopyWriter() {
  if (!helper_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

bool CopyWriter::start_helper() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  if (std::thread::hardware_concurrency() < 2) return false;
  // The helper starts with every signal blocked (a thread inherits the mask
  // of the one that starts it), so signals keep going to the main thread.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    helper_ = std::thread([this] { write_submitted(); });
  } catch (const std::system_error&) {
    // No thread to be had: the writes are done at once.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return helper_.joinable();
#endif
}

void CopyWriter::submit(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!tried_helper_) {
    tried_helper_ = true;
    start_helper();
  }
  if (!helper_.joinable()) {
    out_.write(bytes);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
  pending_ = bytes;
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
}

void CopyWriter::finish() {
  if (!helper_.joinable()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
}

void CopyWriter::write_submitted() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;  // stopping, with nothing in flight
    lock.unlock();
    std::exception_ptr failure;
    try {
      out_.write(pending_);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) failure_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace etudes::linkscan
