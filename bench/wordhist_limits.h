// The limits that wordhist is measured against: a count of the separators
// of a text with SSE2 (the least a scan must do), the same over a file read
// in blocks, and the reading of a text plus the writing of a file of a given
// size in 1 MiB blocks (the least a run with a large chart must do).
#pragma once

#include <cstddef>
#include <cstdint>

namespace wordhist_bench {

// The number of bytes 9, 10, 13 and 32 among the n at p.
std::uint64_t count_separators_sse2(const char* p, std::size_t n);
// Reads the file in 256 KiB blocks and counts its separators.
std::uint64_t read_and_count(const char* path);
// Reads the file in 256 KiB blocks, then writes `size` bytes to `out`.
void read_and_write(const char* path, const char* out, std::uint64_t size);

}  // namespace wordhist_bench
