#include "bridge/crossing.h"

int main() { return etudes::program_entry(etudes::bridge::run); }
