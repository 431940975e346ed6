// A large block of zeroed memory for a table of tens of megabytes, taken
// fresh from the system and on huge pages where the system gives them: on
// small pages, the first touch of each 4 KiB costs a page fault, which for
// such a table costs more than the work done in it.
//
// Contract: the block holds `bytes` zero bytes (any size, 0 too), aligned for
// any scalar type, until the object goes.
#pragma once

#include <cstddef>

namespace etudes {

class ZeroedMemory {
 public:
  explicit ZeroedMemory(std::size_t bytes);
  ~ZeroedMemory();
  ZeroedMemory(const ZeroedMemory&) = delete;
  ZeroedMemory& operator=(const ZeroedMemory&) = delete;

  void* data() const { return data_; }
  std::size_t size() const { return bytes_; }

 private:
  std::size_t bytes_;
  void* data_;
  bool mapped_ = false;  // from the system's page mapping, else from calloc
};

}  // namespace etudes
