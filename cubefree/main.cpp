#include "cubefree/sequence_search.h"

int main() { return etudes::program_entry(etudes::cubefree::run); }
