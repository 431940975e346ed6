/*
 * Checks read_fd on a real pipe and on a directory.
 */
#include "common/byte_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/stop.h"

namespace etudes {
namespace {

TEST(ReadFd, BytesThenTheEndAndAClosedDescriptorReadsAsEnded) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "abc", 3), 3);
  ::close(fds[1]);
  char buf[8];
  EXPECT_EQ(read_fd(fds[0], buf, sizeof buf), 3u);
  EXPECT_EQ(std::string(buf, 3), "abc");
  // The write end is closed above, so the drained pipe reports its end instead of blocking.
  EXPECT_EQ(read_fd(fds[0], buf, sizeof buf), 0u);
  ::close(fds[0]);
  EXPECT_EQ(read_fd(fds[0], buf, sizeof buf), 0u);  // no longer open
}

TEST(ReadFd, AnotherFailureIsTheRunTimeErrorStop) {
  // A directory opens read-only but cannot be read, which gives a failure other than the EBADF
  // that read_fd takes as the end.
  int dir = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  char buf[8];
  try {
    read_fd(dir, buf, sizeof buf);
    FAIL() << "a directory was read";
  } catch (const RuntimeErrorStop& stop) {
    EXPECT_EQ(stop.code, read_error_from_errno(EISDIR));
  }
  ::close(dir);
}

}  // namespace
}  // namespace etudes
