#include "powlen/powlen.h"

int main() { return etudes::program_entry(etudes::powlen::run, etudes::ConsoleKind::kScreen); }
