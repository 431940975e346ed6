#include "common/stop.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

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
  throw RuntimeErrorStop{code, offset_in_image(__builtin_return_address(0))};
}

std::string runtime_error_text(const RuntimeErrorStop& stop) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", stop.code,
                static_cast<unsigned>((stop.place >> 16) & 0xFFFFu),
                static_cast<unsigned>(stop.place & 0xFFFFu));
  return text;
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
