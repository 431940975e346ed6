/*
 * Builds pseudo-random text by appending words and separators to a string the caller owns. The
 * generator state lives in each object, so successive calls continue one sequence instead of
 * repeating it. Size is tested before a word is added, so the result can run past the requested
 * size, and a string already long enough is left alone. The prose side also remembers its line
 * length and sentence state between calls.
 */
#include "wordhist_text.h"

#include <array>
#include <cstring>
#include <vector>

namespace wordhist_bench {

namespace {

// None of these is a separator, so words break only where append puts one.
const std::string kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?-'\"()"
    "\xa0\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad\xae\xaf\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea"
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99";

}  // namespace

void TextMaker::append(std::string& text, std::size_t size) {
  while (text.size() < size) {
    // One draw decides both length and separator: r = 517 gives 1 + 517 % 30 = 8 letters, and 517
    // >> 8 = 2 picks the tab.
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

namespace wordhist_bench {

namespace {

// Common English words, and how often words of each length occur in English
// text (per thousand words, lengths 1 to 14).
const char* const kWords[] = {
    "a",      "i",       "o",      "of",      "to",        "in",       "is",     "it",     "he",    "as",
    "on",     "be",      "at",     "by",      "or",        "an",       "we",     "the",    "and",   "was",
    "for",    "his",     "had",    "not",     "are",       "but",      "you",    "her",    "all",   "she",
    "him",    "has",     "who",    "one",     "out",       "its",      "can",    "two",    "may",   "any",
    "that",   "with",    "this",   "from",    "have",      "they",     "were",   "been",   "when",  "will",
    "more",   "said",    "what",   "into",    "than",      "them",     "only",   "some",   "time",  "made",
    "which",  "there",   "would",  "their",   "about",     "could",    "other",  "these",  "first", "years",
    "people", "should",  "before", "little",  "through",   "because",  "between", "nothing", "government",
    "something", "different", "understanding", "nevertheless", "extraordinary", "anything",  "business",
    "information", "development", "representation", "responsibility"};
// Entry 0 is for length 1. Every length with a share needs at least one word in kWords, or the
// choice below would divide by zero.
const int kLengthShare[] = {30, 170, 210, 160, 110, 80, 70, 50, 40, 30, 20, 12, 10, 8};

}  // namespace

void ProseMaker::append(std::string& text, std::size_t size) {
  constexpr int kLengths = sizeof kLengthShare / sizeof kLengthShare[0];
  static const auto by_length = [] {
    std::array<std::vector<std::string>, kLengths + 1> words;
    for (const char* w : kWords) {
      const std::size_t n = std::strlen(w);
      if (n <= kLengths) words[n].push_back(w);
    }
    return words;
  }();
  std::discrete_distribution<int> draw(std::begin(kLengthShare), std::end(kLengthShare));
  while (text.size() < size) {
    // The draw gives 0 to 13, hence the 1 added to get a length.
    const auto& choices = by_length[static_cast<std::size_t>(draw(rng_) + 1)];
    std::string word = choices[rng_() % choices.size()];
    // This arithmetic relies on every word in kWords starting with a small letter.
    if (sentence_start_) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    sentence_start_ = false;
    const std::uint32_t r = rng_() % 100;
    if (r < 8) {
      word += '.';
      sentence_start_ = true;
    } else if (r < 14) {
      word += ',';
    }
    // The punctuation is already attached and counts towards the width. After 64 characters a word
    // of 5 fits exactly (64 + 1 + 5 = 70), and one of 6 starts a new line.
    if (line_length_ > 0 && line_length_ + 1 + word.size() > 70) {
      text += "\r\n";
      line_length_ = 0;
    } else if (line_length_ > 0) {
      text += ' ';
      ++line_length_;
    }
    // Separators go before words, so a text ends in a word and the next call supplies the
    // separator.
    text += word;
    line_length_ += word.size();
  }
}

}  // namespace wordhist_bench
