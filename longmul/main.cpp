#include "longmul/long_multiply.h"

int main() { return etudes::program_entry(etudes::longmul::run); }
