#include "gridsum/grid.h"

int main() { return etudes::program_entry(etudes::gridsum::run); }
