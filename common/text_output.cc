#include "common/text_output.h"

namespace etudes {

void TextOutput::flush() {
  if (buf_.empty()) return;
  std::string pending;
  pending.swap(buf_);  // a failing write must not leave the bytes queued
  sink_->write(pending.data(), pending.size());
  pending.clear();
  buf_.swap(pending);  // keeps the block's storage: no allocation per block
}

void TextOutput::close() {
  if (closed_) return;
  closed_ = true;
  flush();
  sink_->close();
}

}  // namespace etudes
