#include "common/restore.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace etudes {

namespace {

constexpr int kMaxRestorers = 8;
volatile Restorer g_restorers[kMaxRestorers];
volatile sig_atomic_t g_count = 0;
bool g_installed = false;

void on_signal(int sig) {
  run_restorers();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void install() {
  g_installed = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
  std::atexit(run_restorers);
}

}  // namespace

void add_restorer(Restorer fn) {
  if (!g_installed) install();
  if (g_count < kMaxRestorers) {
    g_restorers[g_count] = fn;
    g_count = g_count + 1;
  }
}

void remove_restorer(Restorer fn) {
  int n = g_count;
  for (int i = 0; i < n; ++i) {
    if (g_restorers[i] == fn) {
      for (int j = i; j + 1 < n; ++j) g_restorers[j] = g_restorers[j + 1];
      g_count = n - 1;
      return;
    }
  }
}

void run_restorers() {
  while (g_count > 0) {
    int i = g_count - 1;
    Restorer fn = g_restorers[i];
    g_count = i;
    fn();
  }
}

}  // namespace etudes
