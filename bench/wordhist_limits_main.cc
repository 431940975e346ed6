// wordhist_limits count FILE: reads FILE and counts its separators with SSE2.
// wordhist_limits copy FILE OUT SIZE: reads FILE, then writes SIZE bytes to OUT.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wordhist_limits.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "count") == 0) {
    std::printf("%llu\n", static_cast<unsigned long long>(wordhist_bench::read_and_count(argv[2])));
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "copy") == 0) {
    wordhist_bench::read_and_write(argv[2], argv[3], std::strtoull(argv[4], nullptr, 10));
    return 0;
  }
  std::fprintf(stderr, "usage: %s count FILE | copy FILE OUT SIZE\n", argv[0]);
  return 2;
}
