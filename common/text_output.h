// Buffered text output over a byte sink: the console and the output files.
// Bytes are passed on unchanged (code page 866, CR LF line ends).
#pragma once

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

 private:
  std::unique_ptr<ByteSink> sink_;
  std::string buf_;
  bool closed_ = false;
};

}  // namespace etudes
