#include "cmdrun/interpreter.h"

int main() { return etudes::program_entry(etudes::cmdrun::run); }
