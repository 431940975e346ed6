// One helper thread that takes the file work of the link checker off the
// main thread, one job at a time: the page copy's writes to input.$$$, so
// that the system's work of taking one block runs while the next block of
// input.txt is read and marked, and the reads of input.$$$ one block ahead of
// the scan. submit() waits for the job before to end, so a caller that uses
// two buffers in turn may reuse the one of the job before last; the jobs run
// in the order submitted, exactly as if each ran at once.
//
// A job that fails (a run-time error stop, memory refused) has its failure
// raised in the calling thread by the next submit() or by finish(), at the
// place where the job would have been done at once: a caller that meets a
// stop of its own while a job may be in flight calls finish() first, so that
// the run ends as it would have without the helper. The helper is joined on
// every way out, dropping the failure of a job nobody waited for. Without a
// second processor, in the browser, or when no thread can be had, submit()
// runs the job at once.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace etudes::linkscan {

class HelperThread {
 public:
  HelperThread() = default;
  ~HelperThread();
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;

  // Runs `job` on the helper; raises the failure of an earlier job.
  void submit(std::function<void()> job);
  // Waits for the job in flight; raises the failure of any job.
  void finish();
  // Whether the jobs go to the helper (for tests).
  bool on_helper() const { return helper_.joinable(); }

 private:
  // Starts the helper, unless it cannot be had.
  void start_helper();
  void run_jobs();

  bool tried_helper_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread helper_;
};

}  // namespace etudes::linkscan
