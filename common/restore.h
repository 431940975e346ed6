// Undoing what a program did to the terminal, on every way out: the normal
// end, the run-time error stop, and the signals that end a program (Ctrl-C,
// a hang-up, a kill). Modules that change the terminal register a restorer.
#pragma once

namespace etudes {

// A function that puts the terminal back; it must be async-signal-safe
// (tcsetattr, write). Restorers run last registered first, each once.
using Restorer = void (*)();

// Registers `fn`; the first call also installs the signal handlers.
void add_restorer(Restorer fn);
// Removes `fn` without running it (the module undid its change itself).
void remove_restorer(Restorer fn);
// Runs and clears all registered restorers.
void run_restorers();

// The exit code of a program ended by Ctrl-C: 130, as shells report a
// program ended by SIGINT.
constexpr int kInterruptExitCode = 130;

}  // namespace etudes
