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

LineRest line_rest_scalar(const char* data, std::size_t from, std::size_t end) {
  LineRest rest{end};
  for (std::size_t i = from; i < end; ++i) {
    if (data[i] == '\r') return {i, rest.open, rest.close};
    if (data[i] != '"' || i == from || rest.close != LineRest::kNone) continue;
    (rest.open == LineRest::kNone ? rest.open : rest.close) = i;
  }
  return rest;
}

#if defined(__x86_64__)

// Takes the quotes marked in `quotes` (bit k: place at + k) as the next ones
// of the line, as long as two are not found yet.
inline void take_quotes(std::uint32_t quotes, std::size_t at, LineRest& rest) {
  for (; quotes != 0 && rest.close == LineRest::kNone; quotes &= quotes - 1) {
    (rest.open == LineRest::kNone ? rest.open : rest.close) = at + static_cast<std::size_t>(__builtin_ctz(quotes));
  }
}

// Sixteen or 32 bytes at a time: the CRs and the quotes as bit masks; the
// quotes at or after the first CR do not count.
LineRest line_rest_sse2(const char* data, std::size_t from, std::size_t end) {
  LineRest rest{end};
  const __m128i cr = _mm_set1_epi8('\r'), quote = _mm_set1_epi8('"');
  std::uint32_t skip = 1;  // the byte at `from`, for quotes
  for (std::size_t p = from; p < end; p += 16, skip = 0) {
    const __m128i v = load16(data + p);
    const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    std::uint32_t quotes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote))) & ~skip;
    if (crs != 0) quotes &= (crs & (0 - crs)) - 1;
    take_quotes(quotes, p, rest);
    if (crs != 0) {
      rest.cr = std::min(end, p + static_cast<std::size_t>(__builtin_ctz(crs)));
      return rest;
    }
  }
  return rest;
}

__attribute__((target("avx2,bmi"))) LineRest line_rest_avx2(const char* data, std::size_t from,
                                                            std::size_t end) {
  LineRest rest{end};
  const __m256i cr = _mm256_set1_epi8('\r'), quote = _mm256_set1_epi8('"');
  std::uint32_t skip = 1;  // the byte at `from`, for quotes
  for (std::size_t p = from; p < end; p += 32, skip = 0) {
    const __m256i v = load32(data + p);
    const auto crs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr)));
    std::uint32_t quotes = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, quote))) & ~skip;
    if (crs != 0) quotes &= (crs & (0 - crs)) - 1;
    take_quotes(quotes, p, rest);
    if (crs != 0) {
      rest.cr = std::min(end, p + static_cast<std::size_t>(__builtin_ctz(crs)));
      return rest;
    }
  }
  return rest;
}

#endif

}  // namespace

LineRest find_line_rest(Simd level, const char* data, std::size_t from, std::size_t end) {
  switch (level) {
#if defined(__x86_64__)
    case Simd::kAvx2:
      return line_rest_avx2(data, from, end);
    case Simd::kSse2:
      return line_rest_sse2(data, from, end);
#endif
    default:
      return line_rest_scalar(data, from, end);
  }
}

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

// The blocks are left uncleared (new char[]): untouched room takes no memory.
HrefLines::HrefLines(TextInput& in, std::size_t block, Simd level)
    : in_(in),
      simd_(level),
      block_(block),
      storage_{std::unique_ptr<char[]>(new char[kCarryRoom + 64 + block + kPadding]),
               std::unique_ptr<char[]>(new char[kCarryRoom + 64 + block + kPadding])},
      base_(storage_[0].get() + kCarryRoom) {}

HrefLines::~HrefLines() = default;

char* HrefLines::read_place(int buffer) const {
  char* aligned = storage_[buffer].get() + kCarryRoom;
  return aligned + (64 - reinterpret_cast<std::uintptr_t>(aligned) % 64) % 64;  // the system copies there faster
}

void HrefLines::set_range(std::uint64_t begin, std::uint64_t end) {
  pos_ = std::max(pos_, begin);
  end_ = end;
}

bool HrefLines::next(HrefLine* line) {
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
    // ends at size_. The byte after "HREF" may be the CR.
    const LineRest rest = find_line_rest(simd_, base_, h + 4, size_);
    line->from_href = {base_ + h, rest.cr - h};
    line->link.reset();
    if (rest.close != LineRest::kNone) line->link.emplace(base_ + rest.open + 1, rest.close - rest.open - 1);
    pos_ = base_at_ + rest.cr + 1;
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
  const int next = 1 - current_;
  std::size_t got = 0;
  if (reading_ahead_) {
    reading_ahead_ = false;
    reader_.finish();  // raises a failed read here, where it would have been done
    got = got_ahead_;
  } else {
    got = in_.read_bytes(read_place(next), block_);
  }
  char* const aligned = read_place(next);
  std::memcpy(aligned - carry, base_ + keep, carry);
  base_ = aligned - carry;
  base_at_ += keep;
  current_ = next;
  ended_ = got == 0;
  size_ = carry + got;
  std::memset(base_ + size_, 0, kPadding);
  if (ended_) {
    lines_end_ = size_;
  } else {
    const void* last_cr = memrchr(base_, '\r', size_);
    lines_end_ = last_cr ? static_cast<std::size_t>(static_cast<const char*>(last_cr) - base_) + 1 : 0;
  }
  // A full block is likely followed by more: the next one is read into the
  // other buffer while this one is scanned.
  if (got == block_) {
    reading_ahead_ = true;
    reader_.submit([this, to = read_place(1 - current_)] { got_ahead_ = in_.read_bytes(to, block_); });
  }
  return true;
}

}  // namespace etudes::linkscan
