#include "common/input_wait.h"

#include <poll.h>

#include <cerrno>

#include "common/restore.h"

namespace etudes {

namespace {
InputPump* g_pump = nullptr;
// How long one poll of the input lasts while a window must be served: short
// enough for the window to repaint at the display's rate.
constexpr int kPumpIntervalMs = 8;
std::string g_typed_ahead;
}  // namespace

void keep_typed_ahead(std::string_view bytes) { g_typed_ahead.append(bytes); }

std::string take_typed_ahead() {
  std::string bytes;
  bytes.swap(g_typed_ahead);
  return bytes;
}

bool has_typed_ahead() { return !g_typed_ahead.empty(); }

void set_input_pump(InputPump* pump) { g_pump = pump; }
InputPump* input_pump() { return g_pump; }

void notify_wait_begins(WaitKind kind) {
  run_resumers_if_continued();
  if (g_pump != nullptr) g_pump->wait_begins(kind);
}

bool wait_for_input(int fd, std::string* keys) {
  for (;;) {
    run_resumers_if_continued();  // a stop and continue interrupts the poll
    if (g_pump != nullptr) {
      g_pump->pump(keys);
      if (!keys->empty()) return false;
    }
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, g_pump != nullptr ? kPumpIntervalMs : -1);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return true;  // let the read report it
  }
}

}  // namespace etudes
