// Byte streams under the text reading and writing rules: a source gives bytes
// in blocks, a sink takes them. A failure ends the run with the run-time error
// stop, so callers never see an error value.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace etudes {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes into buf and returns how many; 0 means the end of the
  // data. A failed read is a run-time error stop.
  virtual std::size_t read(char* buf, std::size_t n) = 0;
  // Whether a read would return at once (bytes waiting or the end reached).
  virtual bool ready() { return true; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all n bytes; a failed or short write is a run-time error stop.
  virtual void write(const char* p, std::size_t n) = 0;
  // Closes the sink; a failure is a run-time error stop. Called at most once.
  virtual void close() {}
};

// The one read of a file descriptor: up to n bytes into buf, again when a
// signal interrupts it. 0 at the end of the data, and for a descriptor that
// is not open (a standard input the caller closed reads as ended); another
// failure is the run-time error stop.
std::size_t read_fd(int fd, char* buf, std::size_t n);

// Source and sink over a POSIX file descriptor. The fd is closed on close()
// (sink) or destruction when `owned`.
class FdSource : public ByteSource {
 public:
  FdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSource() override;
  std::size_t read(char* buf, std::size_t n) override;
  bool ready() override;
  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

class FdSink : public ByteSink {
 public:
  FdSink(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSink() override;
  void write(const char* p, std::size_t n) override;
  void close() override;

 private:
  int fd_;
  bool owned_;
};

}  // namespace etudes
