#include "common/text_output.h"

#include <time.h>

namespace etudes {

void TextOutput::flush() {
  if (buf_.empty()) return;
  if (interval_ms_ != 0) last_flush_ms_ = now_ms();
  std::string pending;
  pending.swap(buf_);  // a failing write must not leave the bytes queued
  sink_->write(pending.data(), pending.size());
  pending.clear();
  buf_.swap(pending);  // keeps the block's storage: no allocation per block
}

void TextOutput::flush_if_due() {
  if (!buf_.empty() && now_ms() - last_flush_ms_ >= interval_ms_) flush();
}

std::int64_t TextOutput::now_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

void TextOutput::close() {
  if (closed_) return;
  closed_ = true;
  flush();
  sink_->close();
}

}  // namespace etudes
