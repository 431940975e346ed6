/*
 * Moves bytes through POSIX descriptors, retrying reads and writes that a signal interrupts and
 * turning other failures into the run-time error stop.
 */
#include "common/byte_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/stop.h"

namespace etudes {

FdSource::~FdSource() {
  if (owned_) ::close(fd_);
}

std::size_t read_fd(int fd, char* buf, std::size_t n) {
  for (;;) {
    ssize_t got = ::read(fd, buf, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (errno == EBADF) return 0;
    runtime_error_stop(read_error_from_errno(errno));
  }
}

std::size_t FdSource::read(char* buf, std::size_t n) { return read_fd(fd_, buf, n); }

bool FdSource::ready() {
  pollfd p{fd_, POLLIN, 0};
  // With a zero timeout poll only looks and never waits.
  return ::poll(&p, 1, 0) != 0;
}

FdSink::~FdSink() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

void FdSink::write(const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd_, p, n);
    if (put < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so one is supplied for the stop below.
    if (put == 0) errno = ENOSPC;  // the disk takes no more
    if (put <= 0) runtime_error_stop(write_error_from_errno(errno));
    p += put;
    n -= static_cast<std::size_t>(put);
  }
}

void FdSink::close() {
  if (!owned_ || fd_ < 0) return;
  int fd = fd_;
  // Cleared before the call, so that the destructor cannot close the number again, even when the
  // stop leaves this function.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) runtime_error_stop(write_error_from_errno(errno));
}

}  // namespace etudes
