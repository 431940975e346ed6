#include "queenmate/game.h"

int main() { return etudes::program_entry(etudes::queenmate::run); }
