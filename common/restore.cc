#include "common/restore.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

namespace etudes {

namespace {

struct Change {
  Restorer leave;
  Restorer enter;
};

constexpr int kMaxRestorers = 8;
volatile Change g_restorers[kMaxRestorers];
volatile sig_atomic_t g_count = 0;

constexpr int kMaxResumers = 8;
volatile Resumer g_resumers[kMaxResumers];
volatile sig_atomic_t g_resumer_count = 0;

// Stopped by Ctrl-Z and not yet back in the foreground; continued since the
// resumers last ran.
volatile sig_atomic_t g_stopped = 0;
volatile sig_atomic_t g_continued = 0;

constexpr int kMaxRemovals = 8;
constexpr std::size_t kMaxPath = 512;
char g_removal_paths[kMaxRemovals][kMaxPath];
volatile sig_atomic_t g_removal_used[kMaxRemovals];

// A terminal that takes nothing is given this many waits of kWaitMs.
constexpr int kMaxWaits = 20;
constexpr int kWaitMs = 10;

bool g_installed = false;
std::terminate_handler g_old_terminate = nullptr;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

void remove_files() {
  for (int i = 0; i < kMaxRemovals; ++i) {
    if (g_removal_used[i] != 0) {
      ::unlink(g_removal_paths[i]);
      g_removal_used[i] = 0;
    }
  }
}

// Handlers that return (the stop and the continue) restart the system call
// they interrupted, except the waits (poll), which come back to look again.
void set_action(int sig, void (*handler)(int), std::initializer_list<int> blocked = {}) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int b : blocked) sigaddset(&sa.sa_mask, b);
  ::sigaction(sig, &sa, nullptr);
}

// Takes signal `sig` with its default action now (ends or stops the process).
void default_action_now(int sig) {
  set_action(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void on_ending_signal(int sig) {
  leave_for_good();
  default_action_now(sig);
}

// Whether the process group owns the terminal (always, without one).
bool in_foreground() {
  for (int fd = 0; fd <= 2; ++fd) {
    pid_t owner = ::tcgetpgrp(fd);
    if (owner != -1) return owner == ::getpgrp();
  }
  return true;
}

void leave_for_stop() {
  for (int i = g_count - 1; i >= 0; --i) g_restorers[i].leave();
  g_stopped = 1;
}

void enter_after_stop() {
  if (g_stopped == 0 || !in_foreground()) return;
  g_stopped = 0;
  int n = g_count;
  for (int i = 0; i < n; ++i) {
    if (Restorer enter = g_restorers[i].enter) enter();
  }
  g_continued = 1;
}

void on_continue(int) {
  int saved = errno;
  enter_after_stop();
  errno = saved;
}

void on_stop(int sig) {
  int saved = errno;
  leave_for_stop();
  default_action_now(sig);  // the process stops here until it is continued
  set_action(SIGTSTP, on_stop, {SIGCONT});
  // In a process group without a shell to continue it the stop does not
  // happen; the terminal is changed again all the same.
  enter_after_stop();
  errno = saved;
}

void on_terminate() {
  leave_for_good();
  if (g_old_terminate != nullptr) g_old_terminate();
  std::abort();
}

bool ignored_by_parent(int sig) {
  struct sigaction old {};
  return ::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

void leave_for_good() {
  run_restorers();
  remove_files();
}

void install_way_out_handlers() {
  if (g_installed) return;
  g_installed = true;
  for (int sig : kEndingSignals) {
    if (sig != SIGABRT && ignored_by_parent(sig)) continue;
    set_action(sig, on_ending_signal);
  }
  if (!ignored_by_parent(SIGTSTP)) set_action(SIGTSTP, on_stop, {SIGCONT});
  set_action(SIGCONT, on_continue);
  g_old_terminate = std::set_terminate(on_terminate);
  std::atexit(run_restorers);
}

void add_restorer(Restorer leave, Restorer enter) {
  install_way_out_handlers();
  if (g_count < kMaxRestorers) {
    g_restorers[g_count].leave = leave;
    g_restorers[g_count].enter = enter;
    g_count = g_count + 1;
  }
}

void remove_restorer(Restorer leave) {
  int n = g_count;
  for (int i = 0; i < n; ++i) {
    if (g_restorers[i].leave == leave) {
      for (int j = i; j + 1 < n; ++j) {
        g_restorers[j].leave = g_restorers[j + 1].leave;
        g_restorers[j].enter = g_restorers[j + 1].enter;
      }
      g_count = n - 1;
      return;
    }
  }
}

void run_restorers() {
  while (g_count > 0) {
    int i = g_count - 1;
    Restorer fn = g_restorers[i].leave;
    g_count = i;
    fn();
  }
}

void add_resumer(Resumer fn) {
  if (g_resumer_count < kMaxResumers) {
    g_resumers[g_resumer_count] = fn;
    g_resumer_count = g_resumer_count + 1;
  }
}

void remove_resumer(Resumer fn) {
  int n = g_resumer_count;
  for (int i = 0; i < n; ++i) {
    if (g_resumers[i] == fn) {
      for (int j = i; j + 1 < n; ++j) g_resumers[j] = g_resumers[j + 1];
      g_resumer_count = n - 1;
      return;
    }
  }
}

void run_resumers_if_continued() {
  if (g_continued == 0) return;
  g_continued = 0;
  for (int i = 0; i < g_resumer_count; ++i) g_resumers[i]();
}

int add_removal(std::string_view path) {
  if (path.empty() || path.size() >= kMaxPath) return -1;
  for (int i = 0; i < kMaxRemovals; ++i) {
    if (g_removal_used[i] == 0) {
      std::memcpy(g_removal_paths[i], path.data(), path.size());
      g_removal_paths[i][path.size()] = '\0';
      std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is whole before it counts
      g_removal_used[i] = 1;
      return i;
    }
  }
  return -1;
}

void drop_removal(int slot) {
  if (slot >= 0 && slot < kMaxRemovals) g_removal_used[slot] = 0;
}

void write_to_terminal(int fd, const char* bytes, std::size_t n) {
  int saved = errno;
  // The file's flags are shared with every process on the terminal, so
  // non-blocking mode lasts only for this write.
  const int flags = ::fcntl(fd, F_GETFL);
  const bool made_nonblocking =
      flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  int waits = 0;
  while (n > 0) {
    ssize_t done = ::write(fd, bytes, n);
    if (done > 0) {
      bytes += done;
      n -= static_cast<std::size_t>(done);
    } else if (done < 0 && errno == EINTR) {
      continue;
    } else if (done < 0 && errno == EAGAIN && waits++ < kMaxWaits) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, kWaitMs);
    } else {
      break;  // the terminal is gone or takes nothing: nothing to show it on
    }
  }
  if (made_nonblocking) ::fcntl(fd, F_SETFL, flags);
  errno = saved;
}

}  // namespace etudes
