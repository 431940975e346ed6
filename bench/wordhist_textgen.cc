// wordhist_textgen FILE [MEGABYTES]: writes the generated benchmark text
// (1024 megabytes unless given) to FILE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "wordhist_text.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [MEGABYTES]\n", argv[0]);
    return 2;
  }
  const std::size_t total = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024) << 20;
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  wordhist_bench::TextMaker maker(1);
  std::string block;
  for (std::size_t written = 0; written < total;) {
    block.clear();
    maker.append(block, std::min<std::size_t>(total - written, 1 << 22));
    block.resize(std::min(block.size(), total - written));
    if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
      std::perror(argv[1]);
      return 1;
    }
    written += block.size();
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
