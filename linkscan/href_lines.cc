#include "linkscan/href_lines.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace etudes::linkscan {

namespace {

constexpr char kHref[] = "HREF";

std::size_t find_href_scalar(const char* data, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (data[i] == 'H' && std::memcmp(data + i, kHref, 4) == 0) return i;
  }
  return to;
}

#if defined(__x86_64__)

inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

__attribute__((target("avx2"))) inline __m256i load32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Each of the four bytes of "HREF" compared at its own offset: a lane is set
// where all four match.
std::size_t find_href_sse2(const char* data, std::size_t from, std::size_t to) {
  const __m128i h = _mm_set1_epi8('H'), r = _mm_set1_epi8('R'), e = _mm_set1_epi8('E'), f = _mm_set1_epi8('F');
  for (std::size_t i = from; i < to; i += 16) {
    const char* p = data + i;
    const __m128i hr = _mm_and_si128(_mm_cmpeq_epi8(load16(p), h), _mm_cmpeq_epi8(load16(p + 1), r));
    const __m128i ef = _mm_and_si128(_mm_cmpeq_epi8(load16(p + 2), e), _mm_cmpeq_epi8(load16(p + 3), f));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hr, ef)));
    if (bits != 0) return std::min(to, i + static_cast<std::size_t>(__builtin_ctz(bits)));
  }
  return to;
}

__attribute__((target("avx2,bmi"))) std::size_t find_href_avx2(const char* data, std::size_t from,
                                                               std::size_t to) {
  const __m256i h = _mm256_set1_epi8('H'), r = _mm256_set1_epi8('R'), e = _mm256_set1_epi8('E'),
                f = _mm256_set1_epi8('F');
  for (std::size_t i = from; i < to; i += 32) {
    const char* p = data + i;
    const __m256i hr = _mm256_and_si256(_mm256_cmpeq_epi8(load32(p), h), _mm256_cmpeq_epi8(load32(p + 1), r));
    const __m256i ef = _mm256_and_si256(_mm256_cmpeq_epi8(load32(p + 2), e), _mm256_cmpeq_epi8(load32(p + 3), f));
    const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(hr, ef)));
    if (bits != 0) return std::min(to, i + static_cast<std::size_t>(__builtin_ctz(bits)));
  }
  return to;
}

#endif

}  // namespace

std::size_t find_href(Simd level, const char* data, std::size_t from, std::size_t to) {
  switch (level) {
#if defined(__x86_64__)
    case Simd::kAvx2:
      return find_href_avx2(data, from, to);
    case Simd::kSse2:
      return find_href_sse2(data, from, to);
#endif
    default:
      return find_href_scalar(data, from, to);
  }
}

HrefLines::HrefLines(TextInput& in, std::size_t block)
    : in_(in),
      simd_(best_simd()),
      block_(block),
      storage_(new char[kCarryRoom + 64 + block + kPadding]),
      base_(storage_.get() + kCarryRoom) {}

void HrefLines::set_range(std::uint64_t begin, std::uint64_t end) {
  pos_ = std::max(pos_, begin);
  end_ = end;
}

bool HrefLines::next(std::string_view* from_href) {
  while (pos_ < end_) {
    if (pos_ >= base_at_ + lines_end_) {
      if (!read_block()) return false;
      continue;
    }
    const auto from = static_cast<std::size_t>(pos_ - base_at_);
    const auto to = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - base_at_, lines_end_));
    const std::size_t h = find_href(simd_, base_, from, to);
    if (h == to) {
      pos_ = base_at_ + to;
      continue;
    }
    // The line's CR is in the block: lines_end_ is past a CR, or the data
    // ends at size_.
    const void* cr = std::memchr(base_ + h, '\r', size_ - h);
    const std::size_t line_end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base_) : size_;
    *from_href = {base_ + h, line_end - h};
    pos_ = base_at_ + line_end + 1;
    return true;
  }
  return false;
}

bool HrefLines::read_block() {
  if (ended_) return false;
  // What is kept is the unfinished line from the search place on; a line
  // longer than a line of the copy can be is dropped.
  std::size_t keep = pos_ - base_at_ < size_ ? static_cast<std::size_t>(pos_ - base_at_) : size_;
  if (size_ - keep > kCarryRoom) keep = size_;
  const std::size_t carry = size_ - keep;
  char* aligned = storage_.get() + kCarryRoom;
  aligned += (64 - reinterpret_cast<std::uintptr_t>(aligned) % 64) % 64;  // the read goes to an aligned place
  std::memmove(aligned - carry, base_ + keep, carry);
  base_ = aligned - carry;
  base_at_ += keep;
  const std::size_t got = in_.read_bytes(aligned, block_);
  ended_ = got == 0;
  size_ = carry + got;
  std::memset(base_ + size_, 0, kPadding);
  if (ended_) {
    lines_end_ = size_;
  } else {
    const void* last_cr = memrchr(base_, '\r', size_);
    lines_end_ = last_cr ? static_cast<std::size_t>(static_cast<const char*>(last_cr) - base_) + 1 : 0;
  }
  return true;
}

}  // namespace etudes::linkscan
