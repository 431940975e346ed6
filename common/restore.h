// Undoing what a program did to the terminal and to its files, on every way
// out: the normal end, the run-time error stop, the signals that end a
// program (Ctrl-C, Ctrl-\, a hang-up, a kill, an abort) and std::terminate.
// Ctrl-Z is a way out for a while: the terminal is put back before the
// program stops and changed again when it continues in the foreground.
//
// What runs in a signal handler here is async-signal-safe: fixed tables, no
// allocation, and terminal writes that give up rather than block when the
// terminal takes nothing (a stalled connection cannot keep a signal from
// ending the program).
#pragma once

#include <cstddef>
#include <string_view>

namespace etudes {

// A function that changes the terminal or puts it back; it must be
// async-signal-safe (tcsetattr with TCSANOW, write_to_terminal).
using Restorer = void (*)();

// Registers a change of the terminal: `leave` puts the terminal back,
// `enter` (may be null) makes the change again after a stop. Leaves run last
// registered first, on a way out each once; enters run first registered
// first.
void add_restorer(Restorer leave, Restorer enter = nullptr);
// Removes `leave` and its enter without running them (the module undid its
// change itself).
void remove_restorer(Restorer leave);
// Runs and clears all registered restorers.
void run_restorers();

// Work to do after the program continued from a stop that is not
// async-signal-safe (drawing a picture again). Resumers run outside any
// signal handler, from the wait for input (input_wait.h), first registered
// first, once after each continue in the foreground.
using Resumer = void (*)();
void add_resumer(Resumer fn);
void remove_resumer(Resumer fn);
// Runs the resumers when the program continued since the last call.
void run_resumers_if_continued();

// Files that a signal, an abort or std::terminate removes before the program
// ends: the scratch file of a run, an output file being written (so that an
// interrupted write never leaves a result that looks complete). The path is
// copied into a fixed table; returns its slot, or -1 when the table is full
// or the path too long.
int add_removal(std::string_view path);
// Forgets slot `slot` (the file was removed or finished); -1 is ignored.
void drop_removal(int slot);

// Runs the restorers and removes the registered files: what a way out that
// does not return does last (async-signal-safe).
void leave_for_good();

// Writes bytes to a terminal from a restorer: never blocks; when the
// terminal takes nothing for a short while, the rest is dropped.
void write_to_terminal(int fd, const char* bytes, std::size_t n);

// Installs the handlers of the ways out: the ending signals (a signal that
// the program's parent set to be ignored stays ignored), the stop and the
// continue, and std::terminate. Called at the start of a process; further
// calls do nothing.
void install_way_out_handlers();

// The exit code of a program ended by Ctrl-C: 130, as shells report a
// program ended by SIGINT.
constexpr int kInterruptExitCode = 130;

}  // namespace etudes
