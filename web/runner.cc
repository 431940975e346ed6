// The thirteen programs in one module for the web page: the page calls
// etudes_run with a program's name, and the program runs as it does in a
// process, with the page's console and the files of the current directory
// (the worker's memory file system, filled from the page's files panel).
#include <emscripten.h>

#include <string_view>

#include "bridge/bridge.h"
#include "cmdrun/cmdrun.h"
#include "common/program.h"
#include "common/web_console.h"
#include "cubefree/cubefree.h"
#include "gfx/screen_choice.h"
#include "gridsum/gridsum.h"
#include "knapsack/knapsack.h"
#include "linkscan/linkscan.h"
#include "longmul/longmul.h"
#include "plotfx/plotfx.h"
#include "powlen/powlen.h"
#include "queenmate/queenmate.h"
#include "stepdraw/stepdraw.h"
#include "weigh3/weigh3.h"
#include "wordhist/wordhist.h"

namespace etudes {

namespace {

struct Entry {
  std::string_view name;
  ProgramMain run;
  ConsoleKind console;
};

constexpr Entry kPrograms[] = {
    {"plotfx", plotfx::run, ConsoleKind::kScreen},
    {"queenmate", queenmate::run, ConsoleKind::kPlain},
    {"stepdraw", stepdraw::run, ConsoleKind::kScreen},
    {"knapsack", knapsack::run, ConsoleKind::kPlain},
    {"powlen", powlen::run, ConsoleKind::kScreen},
    {"linkscan", linkscan::run, ConsoleKind::kPlain},
    {"gridsum", gridsum::run, ConsoleKind::kPlain},
    {"longmul", longmul::run, ConsoleKind::kPlain},
    {"cmdrun", cmdrun::run, ConsoleKind::kPlain},
    {"bridge", bridge::run, ConsoleKind::kPlain},
    {"cubefree", cubefree::run, ConsoleKind::kPlain},
    {"weigh3", weigh3::run, ConsoleKind::kPlain},
    {"wordhist", wordhist::run, ConsoleKind::kPlain},
};

}  // namespace

}  // namespace etudes

// Runs the program `name` once and returns its exit code; -1 for a name that
// is none of the thirteen.
extern "C" EMSCRIPTEN_KEEPALIVE int etudes_run(const char* name) {
  using namespace etudes;
  for (const Entry& entry : kPrograms) {
    if (entry.name != name) continue;
    gfx::use_screens(gfx::screen_setup_from_environment());  // the page's canvas
    std::unique_ptr<Console> console = make_web_console(entry.console);
    DiskFiles files;
    Io io{*console, files};
    return run_program(entry.run, io);
  }
  return -1;
}
