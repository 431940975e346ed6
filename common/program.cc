#include "common/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <new>
#include <optional>

#include "common/hints.h"
#include "common/restore.h"
#include "common/stop.h"

namespace etudes {

namespace {

// The run-time error stop that ended the last run, for the process to explain.
std::optional<RuntimeErrorStop> g_last_stop;

int report_runtime_error(Io& io, const RuntimeErrorStop& stop) {
  try {
    io.console.write(runtime_error_text(stop));
    io.console.flush();
  } catch (const RuntimeErrorStop&) {
    io.console.discard_output();  // the console itself fails: only the code remains
  } catch (const std::bad_alloc&) {
    io.console.discard_output();
    throw;  // no memory to show it: the process entry writes it as it is
  }
  return stop.code;
}

}  // namespace

int run_program(ProgramMain program, Io& io, void (*at_end)()) {
  int code;
  try {
    code = program(io);
  } catch (const ProgramStop& stop) {
    code = stop.exit_code;
  } catch (const RuntimeErrorStop& stop) {
    g_last_stop = stop;
    if (at_end) at_end();
    return report_runtime_error(io, stop);
  } catch (const std::bad_alloc&) {
    if (at_end) at_end();
    return report_runtime_error(io, out_of_memory_stop());
  }
  if (at_end) at_end();
  try {
    io.console.flush();
  } catch (const RuntimeErrorStop& stop) {
    g_last_stop = stop;
    io.console.discard_output();
    return stop.code;
  } catch (const std::bad_alloc&) {
    io.console.discard_output();
    throw;
  }
  return code;
}

namespace {

// A standard stream that the caller closed is kept closed in effect: a file
// opened later must not take its number. Reading it gives the end of the
// data; writing it fails, so the failure is reported by its error number.
void hold_closed_std_streams() {
  if (::fcntl(0, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);
  if (::fcntl(1, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);
  if (::fcntl(2, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);
}

}  // namespace

int program_entry(ProgramMain program, const Usage& usage, int argc, char** argv,
                  ConsoleKind kind) {
  hold_closed_std_streams();
  if (auto answered = answer_command_line(usage, argc, argv)) return *answered;
  install_way_out_handlers();
  install_out_of_memory_handler();
  // A closed pipe, or a file grown past the size limit, is a failed write
  // (reported by its error number), not a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    std::unique_ptr<Console> console = make_process_console(kind);
    DiskFiles disk;
    if (!::isatty(2)) {
      Io io{*console, disk};
      return run_program(program, io, run_restorers);
    }
    HintingFiles files(disk, usage.name, usage.reads_lines, write_hint_to_stderr);
    Io io{*console, files};
    int code = run_program(program, io, run_restorers);
    if (g_last_stop) files.explain_stop(*g_last_stop);
    return code;
  } catch (const std::bad_alloc&) {
    // No memory even for the console: the message goes out as it is.
    run_restorers();
    write_runtime_error(1, out_of_memory_stop());
    return rt::kOutOfMemory;
  }
}

}  // namespace etudes
