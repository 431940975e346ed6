#include "knapsack/knapsack.h"

int main() { return etudes::program_entry(etudes::knapsack::run); }
