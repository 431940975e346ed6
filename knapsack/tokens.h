// The texts of the numbers in rukzak.dat as the token rules cut them, so that
// each can be taken at its exact decimal value. A recording source passes the
// file's bytes on to the text input unchanged and keeps a copy, in which every
// run of separators (codes 0 to 32 but Ctrl-Z) is one blank: that cuts into
// the same tokens and stays short however long the runs are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_io.h"

namespace etudes::knapsack {

class RecordingSource : public ByteSource {
 public:
  // Reads from `inner` and appends what it gives to *record.
  RecordingSource(std::unique_ptr<ByteSource> inner, std::string* record)
      : inner_(std::move(inner)), record_(record) {}

  std::size_t read(char* buf, std::size_t n) override;
  bool ready() override { return inner_->ready(); }

 private:
  std::unique_ptr<ByteSource> inner_;
  std::string* record_;
};

// The longest tokens that integer and real token reading take at once; the
// rest of a longer run is the next token.
constexpr std::size_t kIntTokenLimit = 32;
constexpr std::size_t kRealTokenLimit = 64;

// The token texts that reading one integer and then `reals` real tokens takes
// from `bytes` ("" for each one past the end of the data or a Ctrl-Z).
std::vector<std::string> real_tokens_after_count(std::string_view bytes, std::size_t reals);

}  // namespace etudes::knapsack
