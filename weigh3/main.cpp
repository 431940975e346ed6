#include "weigh3/weighing.h"

int main() { return etudes::program_entry(etudes::weigh3::run); }
