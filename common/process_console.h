// The console of this process: the kind a program uses, made once where it
// starts, and flushed from outside the program when something else (the
// graphics screen) is about to write to the terminal.
#pragma once

#include <memory>

#include "common/console.h"

namespace etudes {

// Which console a program uses: the plain one over standard input and output
// (console.h), or the screen console with its own line editing
// (screen_console.h).
enum class ConsoleKind { kPlain, kScreen };

// The console of this process, of `kind`, with the locale's character set.
std::unique_ptr<Console> make_process_console(ConsoleKind kind);

// Flushes the process console's output, if there is one (before something
// else, such as the graphics screen, writes to the terminal).
void flush_process_console();

}  // namespace etudes
