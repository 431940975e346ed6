#include "common/stop.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "common/restore.h"

namespace etudes {

void end_program(int code) { throw ProgramStop{code}; }

namespace {

// The offset of `address` from the start of the executable (or the shared
// object) that holds it: stable from run to run of the same build.
std::uint32_t offset_in_image(void* address) {
  Dl_info info{};
  auto a = reinterpret_cast<std::uintptr_t>(address);
  if (dladdr(address, &info) != 0 && info.dli_fbase != nullptr) {
    a -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  return static_cast<std::uint32_t>(a);
}

}  // namespace

__attribute__((noinline)) void runtime_error_stop(int code) {
  const int system_error = errno;  // before anything here can change it
  throw RuntimeErrorStop{code, offset_in_image(__builtin_return_address(0)), system_error};
}

namespace {

int format_runtime_error(const RuntimeErrorStop& stop, char (&text)[64]) {
  return std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", stop.code,
                       static_cast<unsigned>((stop.place >> 16) & 0xFFFFu),
                       static_cast<unsigned>(stop.place & 0xFFFFu));
}

void* g_out_of_memory_at = nullptr;
std::terminate_handler g_next_terminate = nullptr;

__attribute__((noinline)) void on_out_of_memory() {
  g_out_of_memory_at = __builtin_return_address(0);
  throw std::bad_alloc();
}

// With too little memory even to throw std::bad_alloc, the run ends here:
// the same message and code, without the console's buffered text.
void on_terminate() {
  if (g_out_of_memory_at != nullptr) {
    leave_for_good();
    write_runtime_error(1, out_of_memory_stop());
    ::_exit(rt::kOutOfMemory);
  }
  if (g_next_terminate != nullptr) g_next_terminate();
  std::abort();
}

}  // namespace

std::string runtime_error_text(const RuntimeErrorStop& stop) {
  char text[64];
  format_runtime_error(stop, text);
  return text;
}

void write_runtime_error(int fd, const RuntimeErrorStop& stop) {
  char text[64];
  int n = format_runtime_error(stop, text);
  if (n > 0 && ::write(fd, text, static_cast<std::size_t>(n)) < 0) {
    // nothing more can be done: the exit code still tells
  }
}

void install_out_of_memory_handler() {
  std::set_new_handler(on_out_of_memory);
  g_next_terminate = std::set_terminate(on_terminate);
}

RuntimeErrorStop out_of_memory_stop() {
  return {rt::kOutOfMemory, g_out_of_memory_at != nullptr ? offset_in_image(g_out_of_memory_at) : 0};
}

int dos_error_from_errno(int err) {
  switch (err) {
    case ENOENT:
      return rt::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return rt::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return rt::kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return rt::kDiskWrite;
    case EIO:
      return rt::kDiskRead;
    default:  // EACCES, EPERM, EISDIR, EROFS, ETXTBSY, EBUSY and the rest
      return rt::kAccessDenied;
  }
}

int read_error_from_errno(int err) {
  switch (err) {
    case EISDIR:
    case EACCES:
    case EPERM:
      return rt::kAccessDenied;
    default:
      return rt::kDiskRead;
  }
}

int write_error_from_errno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return rt::kAccessDenied;
    default:  // ENOSPC, EDQUOT, EFBIG, EPIPE, EIO, a short write
      return rt::kDiskWrite;
  }
}

}  // namespace etudes
