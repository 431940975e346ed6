#include "wordhist/wordhist.h"

int main() { return etudes::program_entry(etudes::wordhist::run); }
