#include "common/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/restore.h"
#include "common/stop.h"

namespace etudes {

namespace {

bool is_directory(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::unique_ptr<ByteSource> DiskFiles::open_read(std::string_view name, int* error) {
  std::string path(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = dos_error_from_errno(errno);
    return nullptr;
  }
  if (is_directory(fd)) {
    ::close(fd);
    errno = EISDIR;  // the cause, for whoever explains the failure
    *error = rt::kAccessDenied;
    return nullptr;
  }
  return std::make_unique<FdSource>(fd, true);
}

namespace {

// A file being written: a signal that ends the program before it is closed
// removes it. After a failed write (a run-time error stop) it stays as far
// as it was written.
class NewFileSink : public FdSink {
 public:
  NewFileSink(int fd, int removal) : FdSink(fd, true), removal_(removal) {}
  ~NewFileSink() override { drop_removal(removal_); }
  void close() override {
    FdSink::close();
    drop_removal(removal_);
    removal_ = -1;
  }

 private:
  int removal_;
};

}  // namespace

DiskFiles::~DiskFiles() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::unique_ptr<ByteSink> DiskFiles::open_sink(std::string_view name, int flags, int* error) {
  std::string path(name);
  // Registered before the file exists, so that no signal finds it created
  // but not yet registered.
  int removal = add_removal(name);
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = dos_error_from_errno(errno);
    drop_removal(removal);
    return nullptr;
  }
  return std::make_unique<NewFileSink>(fd, removal);
}

std::unique_ptr<ByteSink> DiskFiles::create(std::string_view name, int* error) {
  return open_sink(name, O_WRONLY | O_CREAT | O_TRUNC, error);
}

std::unique_ptr<ByteSink> DiskFiles::create_new(std::string_view name, int* error) {
  // Whatever failure the removal meets (no such name, a directory) shows in
  // the create that follows.
  ::unlink(std::string(name).c_str());
  return open_sink(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, error);
}

int DiskFiles::remove(std::string_view name) {
  std::string path(name);
  if (::unlink(path.c_str()) == 0) return 0;
  return dos_error_from_errno(errno);
}

bool DiskFiles::same_file(std::string_view a, std::string_view b) {
  struct stat sa {}, sb {};
  return ::stat(std::string(a).c_str(), &sa) == 0 && ::stat(std::string(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void DiskFiles::lock_directory(std::string_view waiting_note) {
  if (lock_fd_ >= 0) return;
  lock_fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ < 0) return;
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  std::string note = std::string(waiting_note) + "\n";
  if (::write(2, note.data(), note.size()) < 0) {
    // the note is a courtesy; the wait goes on without it
  }
  while (::flock(lock_fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace etudes
