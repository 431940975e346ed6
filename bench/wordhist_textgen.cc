// wordhist_textgen FILE [MEGABYTES] [prose]: writes the generated benchmark
// text (1024 megabytes unless given; English-like prose with "prose") to
// FILE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wordhist_text.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [MEGABYTES] [prose]\n", argv[0]);
    return 2;
  }
  // The shift turns megabytes into bytes: 2 becomes 2097152.
  const std::size_t total = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024) << 20;
  // The word is recognised only in third place, so a size must precede it.
  const bool prose = argc > 3 && std::strcmp(argv[3], "prose") == 0;
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  // The makers live outside the loop so that each block continues the text instead of repeating
  // the first.
  wordhist_bench::TextMaker maker(1);
  wordhist_bench::ProseMaker prose_maker(1);
  std::string block;
  for (std::size_t written = 0; written < total;) {
    block.clear();
    const std::size_t want = std::min<std::size_t>(total - written, 1 << 22);
    if (prose) {
      prose_maker.append(block, want);
    } else {
      maker.append(block, want);
    }
    // append may overshoot; cutting to what remains makes the file exactly `total` bytes long.
    block.resize(std::min(block.size(), total - written));
    if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
      std::perror(argv[1]);
      return 1;
    }
    written += block.size();
  }
  // Closing flushes buffered bytes, so a failure here also means an incomplete file.
  return std::fclose(file) == 0 ? 0 : 1;
}
