/*
 * Takes a large block from an anonymous mapping and a small one from calloc, both already zeroed;
 * mapped_ carries the choice to the destructor, which must release the block the same way.
 */
#include "common/zeroed_memory.h"

#include <cstdlib>
#include <new>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace etudes {

ZeroedMemory::ZeroedMemory(std::size_t bytes) : bytes_(bytes), data_(nullptr) {
#if !defined(__EMSCRIPTEN__)
  constexpr std::size_t kMapFrom = std::size_t{1} << 21;  // below this, the heap serves as well
  if (bytes >= kMapFrom) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
      madvise(p, bytes, MADV_HUGEPAGE);  // a hint: small pages work too
#endif
      data_ = p;
      mapped_ = true;
      return;
    }
  }
#endif
  // A failed mapping falls through to here. Zero bytes become one because calloc may return null
  // for 0, which would pass for a failure.
  data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (data_ == nullptr) throw std::bad_alloc();
}

ZeroedMemory::~ZeroedMemory() {
  if (mapped_) {
#if !defined(__EMSCRIPTEN__)
    munmap(data_, bytes_);
#endif
    return;
  }
  std::free(data_);
}

}  // namespace etudes
