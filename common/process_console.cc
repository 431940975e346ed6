/*
 * Makes the console of the chosen kind and remembers it for later flushes.
 */
#include "common/process_console.h"

#include <clocale>

#include "common/screen_console.h"

namespace etudes {

namespace {

// Not owned: the caller holds the console, which must outlive every flush made through this
// pointer.
Console* g_process_console = nullptr;

}  // namespace

std::unique_ptr<Console> make_process_console(ConsoleKind kind) {
  std::setlocale(LC_CTYPE, "");
  std::unique_ptr<Console> console = kind == ConsoleKind::kScreen ? make_screen_console() : make_plain_console();
  g_process_console = console.get();
  return console;
}

void flush_process_console() {
  if (g_process_console != nullptr) g_process_console->flush();
}

}  // namespace etudes
