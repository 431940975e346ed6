#include "stepdraw/figure.h"

int main() { return etudes::program_entry(etudes::stepdraw::run, etudes::ConsoleKind::kScreen); }
