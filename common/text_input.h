// The reading rules shared by every program: integer and real tokens, lines
// with a capacity, the rest of a line skipped, over a buffered byte source.
//
// Invariants: a CR ends a line and a LF alone is an ordinary byte; a Ctrl-Z
// (26) is never consumed, so once it is reached every read sees the end of the
// data (empty lines, numbers 0). Reading at the end of the data is no error; a
// token that is not a number is the run-time error stop 106.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/byte_io.h"
#include "common/int16.h"

namespace etudes {

class TextInput {
 public:
  static constexpr char kCtrlZ = 26;
  static constexpr std::size_t kBlock = 1 << 16;

  // Reads from `source`, which the input owns when given as unique_ptr.
  explicit TextInput(std::unique_ptr<ByteSource> source);
  explicit TextInput(ByteSource* source);
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Called before the input waits on its source (the console flushes its
  // output there, so a prompt is shown before the program waits).
  void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }
  // Called at the start of every token or line read (the console tells the
  // graphics screen there that the program starts to wait for a line).
  void set_before_read(std::function<void()> hook) { before_read_ = std::move(hook); }

  // Integer token reading: the 32-bit value of the next token, 0 at the end
  // of the data; 106 when the token is no integer.
  i32 read_int();
  // The same, keeping the low 16 bits as a 16-bit variable does.
  i16 read_int16() { return wrap16(read_int()); }
  // Real token reading: the value of the next token, 0 at the end of the data;
  // 106 when the token is no number in the range of Real.
  double read_real();

  // Line reading: the bytes up to the next CR or Ctrl-Z or the end, keeping
  // the first `capacity`; the rest stays unread.
  std::string read_line(std::size_t capacity);
  // Skips to just past the next CR and one LF right after it (not past a
  // Ctrl-Z).
  void skip_line();
  // read_line, then skip_line: a whole line of which the first `capacity`
  // bytes are kept.
  std::string read_whole_line(std::size_t capacity) {
    std::string line;
    read_line_into(&line, capacity, true);
    return line;
  }
  // The same into *line (its storage is reused); skips the rest of the line
  // when `skip_rest`.
  void read_line_into(std::string* line, std::size_t capacity, bool skip_rest);

  // The next run of buffered bytes up to, not including, a Ctrl-Z; empty at
  // the end of the data. For byte-wise readers that want whole blocks.
  std::string_view read_chunk();
  // The bytes after those read so far, for a reader that takes over with its
  // own blocks: first the buffered ones (up to a Ctrl-Z among them), then
  // straight from the source into buf. Returns how many, 0 at the end of the
  // data; bytes from the source may hold a Ctrl-Z, where the caller stops.
  std::size_t read_bytes(char* buf, std::size_t n);

  // True at the end of the data or at a Ctrl-Z.
  bool at_end();
  // Whether a read would not wait (bytes buffered, waiting, or the end).
  bool ready();

  // Closes the source (a file is closed before its program computes).
  void close();

 private:
  // Makes at least one byte available unless at the end (of the data or at a
  // Ctrl-Z); false at the end.
  bool fill();
  // The next byte, or -1 at the end of the data or at a Ctrl-Z.
  int peek() {
    if (pos_ == stop_ && !fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_]);
  }
  // Skips bytes of code 32 or less, stopping at a Ctrl-Z, and takes the run of
  // bytes above 32 that follows, at most `limit` of them, into token; returns
  // its length (0 at the end of the data).
  std::size_t read_token(char* token, std::size_t limit);

  std::unique_ptr<ByteSource> owned_;
  ByteSource* source_;
  std::unique_ptr<char[]> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  // The first Ctrl-Z of the buffer, or len_: bytes from pos_ to stop_ are
  // readable, and pos_ == stop_ < len_ means the data ended at a Ctrl-Z.
  std::size_t stop_ = 0;
  bool ended_ = false;
  void begin_read() {
    if (before_read_) before_read_();
  }

  std::function<void()> before_wait_;
  std::function<void()> before_read_;
};

// The token rules alone, for tests and for readers of typed lines.
// Parses a whole integer token; false when it is no valid integer.
bool parse_int_token(std::string_view token, i32* value);
// Parses a whole real token; false when it is no valid number in range.
bool parse_real_token(std::string_view token, double* value);

}  // namespace etudes
