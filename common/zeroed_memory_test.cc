#include "common/zeroed_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace etudes {
namespace {

// Small blocks from the heap, large ones mapped: zeroed, writable to the
// last byte, aligned.
TEST(ZeroedMemory, BlocksOfEverySizeAreZeroAndWritable) {
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{24}, std::size_t{1} << 21, (std::size_t{37} << 20) + 8}) {
    ZeroedMemory block(bytes);
    ASSERT_NE(block.data(), nullptr);
    EXPECT_EQ(block.size(), bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % alignof(std::max_align_t), 0u);
    auto* bytes_of = static_cast<unsigned char*>(block.data());
    for (std::size_t i = 0; i < bytes; i += 4093) EXPECT_EQ(bytes_of[i], 0) << bytes << " at " << i;
    if (bytes > 0) {
      EXPECT_EQ(bytes_of[bytes - 1], 0);
      std::memset(bytes_of, 0xA5, bytes);
      EXPECT_EQ(bytes_of[bytes - 1], 0xA5);
    }
  }
}

}  // namespace
}  // namespace etudes
