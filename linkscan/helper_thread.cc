#include "linkscan/helper_thread.h"

#include <pthread.h>

#include <csignal>
#include <system_error>

namespace etudes::linkscan {

HelperThread::~HelperThread() {
  if (!helper_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

void HelperThread::start_helper() {
#if !defined(__EMSCRIPTEN__)
  if (std::thread::hardware_concurrency() < 2) return;
  // The helper starts with every signal blocked (a thread inherits the mask
  // of the one that starts it), so signals keep going to the main thread.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    helper_ = std::thread([this] { run_jobs(); });
  } catch (const std::system_error&) {
    // No thread to be had: the jobs run at once.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
}

void HelperThread::submit(std::function<void()> job) {
  if (!tried_helper_) {
    tried_helper_ = true;
    start_helper();
  }
  if (!helper_.joinable()) {
    job();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
  job_ = std::move(job);
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
}

void HelperThread::finish() {
  if (!helper_.joinable()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
}

void HelperThread::run_jobs() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;  // stopping, with nothing in flight
    lock.unlock();
    std::exception_ptr failure;
    try {
      job_();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) failure_ = failure;
    job_ = nullptr;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace etudes::linkscan
