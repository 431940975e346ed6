/*
 * Squeezes a byte stream into a short record while passing it on, then cuts number texts out of
 * such bytes. Both steps share one separator test, so the record splits into the same tokens as
 * its source.
 */
#include "knapsack/tokens.h"

namespace etudes::knapsack {

namespace {

constexpr char kCtrlZ = 26;

bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32 && c != kCtrlZ; }

// Cuts tokens off the front of the data as token reading does.
class TokenCutter {
 public:
  // Without a Ctrl-Z, find gives npos and substr keeps everything.
  explicit TokenCutter(std::string_view bytes) : data_(bytes.substr(0, bytes.find(kCtrlZ))) {}

  std::string next(std::size_t limit) {
    while (pos_ < data_.size() && is_separator(data_[pos_])) ++pos_;
    const std::size_t start = pos_;
    while (pos_ < data_.size() && pos_ - start < limit && !is_separator(data_[pos_])) ++pos_;
    return std::string(data_.substr(start, pos_ - start));
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace

std::size_t RecordingSource::read(char* buf, std::size_t n) {
  const std::size_t got = inner_->read(buf, n);
  for (std::size_t i = 0; i < got; ++i) {
    const char c = buf[i];
    if (!is_separator(c)) {
      record_->push_back(c);
    } else if (record_->empty() || record_->back() != ' ') {
      // Looking at the record's end rather than at buf keeps a run split between two reads to one
      // blank.
      record_->push_back(' ');
    }
  }
  return got;
}

std::vector<std::string> real_tokens_after_count(std::string_view bytes, std::size_t reals) {
  TokenCutter cutter(bytes);
  // The count is cut only to step past it.
  cutter.next(kIntTokenLimit);
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < reals; ++i) tokens.push_back(cutter.next(kRealTokenLimit));
  return tokens;
}

}  // namespace etudes::knapsack
