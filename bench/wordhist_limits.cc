/*
 * Scans bytes for separators 16 at a time, and wraps that scan and a plain bulk write in file
 * loops to give baseline timings. The file functions read through an aligned block that is reused
 * for each read. Separators are single bytes, so block counts simply add up, wherever a block
 * border falls. Failing to open a file, or a write that falls short, throws.
 */
#include "wordhist_limits.h"

#include <emmintrin.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace wordhist_bench {

namespace {

constexpr std::size_t kReadBlock = 1 << 18;

// A 64-byte aligned buffer of n bytes.
struct Block {
  // The 64 spare bytes leave room to move the start up by 0 to 63. An address 16 past a boundary
  // moves by 48; an aligned one gives 64, which the outer remainder turns into 0.
  explicit Block(std::size_t n) : storage(new char[n + 64]) {
    data = storage.get() + (64 - reinterpret_cast<std::uintptr_t>(storage.get()) % 64) % 64;
  }
  std::unique_ptr<char[]> storage;
  char* data;
};

// The mode matters only when the flags include O_CREAT. The caller must close the descriptor.
int open_or_throw(const char* path, int flags) {
  int fd = ::open(path, flags, 0666);
  if (fd < 0) throw std::runtime_error(std::string("cannot open ") + path);
  return fd;
}

}  // namespace

std::uint64_t count_separators_sse2(const char* p, std::size_t n) {
  // Each lane counts its hits (a compare gives -1) for up to 255 rounds;
  // then the lanes are added up.
  std::uint64_t total = 0;
  std::size_t i = 0;
  // i never passes n, so this unsigned difference cannot wrap.
  while (n - i >= 16) {
    __m128i lanes = _mm_setzero_si128();
    // A byte lane holds at most 255, so a 256th round could wrap it to 0.
    for (int round = 0; round < 255 && n - i >= 16; ++round, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                       _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
      lanes = _mm_sub_epi8(lanes, hits);
    }
    // Adds the eight lanes of each half into a 64-bit sum, at most 8 * 255 = 2040.
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    total += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  for (; i < n; ++i) total += p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r';
  return total;
}

std::uint64_t read_and_count(const char* path) {
  Block block(kReadBlock);
  int fd = open_or_throw(path, O_RDONLY);
  std::uint64_t total = 0;
  for (ssize_t got; (got = ::read(fd, block.data, kReadBlock)) > 0;) {
    total += count_separators_sse2(block.data, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return total;
}

void read_and_write(const char* path, const char* out, std::uint64_t size) {
  Block block(kReadBlock);
  int fd = open_or_throw(path, O_RDONLY);
  while (::read(fd, block.data, kReadBlock) > 0) {
  }
  ::close(fd);
  constexpr std::size_t kWriteBlock = 1 << 20;
  Block chunk(kWriteBlock);
  for (std::size_t i = 0; i < kWriteBlock; ++i) chunk.data[i] = '*';
  int to = open_or_throw(out, O_WRONLY | O_CREAT | O_TRUNC);
  for (std::uint64_t left = size; left > 0;) {
    // For 2.5 MiB the writes are 1 MiB, 1 MiB and 512 KiB.
    const std::size_t n = left < kWriteBlock ? static_cast<std::size_t>(left) : kWriteBlock;
    if (::write(to, chunk.data, n) != static_cast<ssize_t>(n)) throw std::runtime_error("write failed");
    left -= n;
  }
  ::close(to);
}

}  // namespace wordhist_bench
