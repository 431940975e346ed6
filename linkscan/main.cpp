#include "linkscan/link_checker.h"

int main() { return etudes::program_entry(etudes::linkscan::run); }
