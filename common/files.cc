#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    *error = rt::kAccessDenied;
    return nullptr;
  }
  return std::make_unique<FdSource>(fd, true);
}

std::unique_ptr<ByteSink> DiskFiles::create(std::string_view name, int* error) {
  std::string path(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = dos_error_from_errno(errno);
    return nullptr;
  }
  return std::make_unique<FdSink>(fd, true);
}

int DiskFiles::remove(std::string_view name) {
  std::string path(name);
  if (::unlink(path.c_str()) == 0) return 0;
  return dos_error_from_errno(errno);
}

namespace {

// Writes into the memory file as bytes arrive, as a disk file would.
class MemoryFileSink : public ByteSink {
 public:
  explicit MemoryFileSink(std::string* file) : file_(file) {}
  void write(const char* p, std::size_t n) override { file_->append(p, n); }

 private:
  std::string* file_;
};

}  // namespace

std::unique_ptr<ByteSource> MemoryFiles::open_read(std::string_view name, int* error) {
  if (unreadable.count(name) != 0) {
    *error = rt::kAccessDenied;
    return nullptr;
  }
  auto it = files.find(name);
  if (it == files.end()) {
    *error = rt::kFileNotFound;
    return nullptr;
  }
  return std::make_unique<MemorySource>(it->second);
}

std::unique_ptr<ByteSink> MemoryFiles::create(std::string_view name, int* error) {
  if (uncreatable.count(name) != 0) {
    *error = rt::kAccessDenied;
    return nullptr;
  }
  std::string& file = files[std::string(name)];
  file.clear();
  return std::make_unique<MemoryFileSink>(&file);
}

int MemoryFiles::remove(std::string_view name) {
  auto it = files.find(name);
  if (it == files.end()) return rt::kFileNotFound;
  files.erase(it);
  return 0;
}

}  // namespace etudes
