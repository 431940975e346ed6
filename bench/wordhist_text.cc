#include "wordhist_text.h"

namespace wordhist_bench {

namespace {

const std::string kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?-'\"()"
    "\xa0\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad\xae\xaf\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea"
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99";

}  // namespace

void TextMaker::append(std::string& text, std::size_t size) {
  while (text.size() < size) {
    const std::uint32_t r = rng_();
    for (std::uint32_t k = 1 + r % 30; k > 0; --k) text.push_back(kLetters[rng_() % kLetters.size()]);
    switch ((r >> 8) % 16) {
      case 0: text += "\r\n"; break;
      case 1: text += "\n"; break;
      case 2: text += "\t"; break;
      case 3: text += "   "; break;
      case 4: text += " \t "; break;
      default: text += " "; break;
    }
  }
}

}  // namespace wordhist_bench
