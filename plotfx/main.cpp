#include "plotfx/plotter.h"

int main() { return etudes::program_entry(etudes::plotfx::run, etudes::ConsoleKind::kScreen); }
