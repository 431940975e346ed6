// Buffered text output over a byte sink: the console and the output files.
// Bytes are passed on unchanged (code page 866, CR LF line ends), in blocks of
// kBlock; with a flush interval set (a console on a terminal), also as soon
// as a write comes that long after the last flush, so that a program that
// writes while it computes shows its progress.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/byte_io.h"

namespace etudes {

class TextOutput {
 public:
  static constexpr std::size_t kBlock = 1 << 16;

  explicit TextOutput(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  void write(std::string_view bytes) {
    if (buf_.size() + bytes.size() > kBlock) flush();
    if (bytes.size() >= kBlock) {
      sink_->write(bytes.data(), bytes.size());
    } else {
      buf_.append(bytes);
    }
    if (interval_ms_ != 0) flush_if_due();
  }
  void write_line(std::string_view bytes = {}) {
    write(bytes);
    write("\r\n");
  }
  // Passes the buffered bytes to the sink (a failure is a run-time error).
  void flush();
  // Flushes and closes the sink.
  void close();
  // Drops what is buffered (after a failed write, before the error message).
  void discard() { buf_.clear(); }
  bool closed() const { return closed_; }
  // Passes the bytes on at least every `interval` while writes keep coming;
  // 0 (the start) only when a block is full or on flush().
  void set_flush_interval(std::chrono::milliseconds interval) { interval_ms_ = interval.count(); }

 private:
  // Flushes when the interval has passed since the last flush. The clock is
  // the system's coarse one, read in a few nanoseconds.
  void flush_if_due();
  static std::int64_t now_ms();

  std::unique_ptr<ByteSink> sink_;
  std::string buf_;
  bool closed_ = false;
  std::int64_t interval_ms_ = 0;
  std::int64_t last_flush_ms_ = 0;
};

}  // namespace etudes
