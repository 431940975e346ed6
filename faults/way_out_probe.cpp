// A program for the ways-out tests: puts its terminal in raw mode and
// registers the file "scratch" (which it creates) for removal, shows
// "ready", then ends as WAY_OUT says: "terminate" (std::terminate), "abort"
// (std::abort), anything else waits for a signal.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>

#include "common/restore.h"
#include "common/terminal.h"

int main() {
  etudes::install_way_out_handlers();
  etudes::enter_raw_mode(0);
  std::ofstream("scratch") << "half a result";
  etudes::add_removal("scratch");
  if (::write(1, "ready\r\n", 7) != 7) return 1;
  const char* how = std::getenv("WAY_OUT");
  if (how != nullptr && std::strcmp(how, "terminate") == 0) std::terminate();
  if (how != nullptr && std::strcmp(how, "abort") == 0) std::abort();
  for (;;) ::pause();
}
