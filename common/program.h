// What a program sees of the world, and how a run starts and ends. Each
// program's logic is a function `int run(Io&)` that returns its exit code or
// ends early through end_program / runtime_error_stop; tests call it with a
// memory console and memory files, main() through program_entry.
#pragma once

#include "common/command_line.h"
#include "common/console.h"
#include "common/process_console.h"
#include "common/files.h"

namespace etudes {

struct Io {
  Console& console;
  FileSystem& files;
};

using ProgramMain = int (*)(Io&);

// Runs `program` and returns its exit code: the stops become exit codes, a
// run-time error stop writes its message on the console, and the console is
// flushed at the end (a failure there is the run-time error stop's number).
// A refused memory request (std::bad_alloc) is the run-time error stop 203;
// when not even its message fits through the console, std::bad_alloc leaves
// run_program, and program_entry writes the message straight out.
// `at_end`, when given, runs as soon as the program has ended, before that
// last output (the process puts the terminal back there, so that the message
// is not lost on a graphics screen).
int run_program(ProgramMain program, Io& io, void (*at_end)() = nullptr);

// The process entry of a program: a lone --help, -h or --version is answered
// (command_line.h) and nothing else happens; otherwise the program runs with
// the process console of `kind` and the files of the current directory, and
// every argument is ignored. Returns the exit code for main() to return.
int program_entry(ProgramMain program, const Usage& usage, int argc, char** argv,
                  ConsoleKind kind = ConsoleKind::kPlain);

}  // namespace etudes
