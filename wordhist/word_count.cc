#include "wordhist/word_count.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace etudes::wordhist {

namespace {

#if defined(__SSE2__)
// One bit per byte of the 16 at p: set for a separator.
inline std::uint32_t separator_bits16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                                    _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}

// One bit per byte of the 64 at p, byte 0 in bit 0: set for a separator.
inline std::uint64_t separator_bits64(const char* p) {
  return std::uint64_t{separator_bits16(p)} | std::uint64_t{separator_bits16(p + 16)} << 16 |
         std::uint64_t{separator_bits16(p + 32)} << 32 | std::uint64_t{separator_bits16(p + 48)} << 48;
}
#endif

}  // namespace

void WordCounter::feed_bytewise(const char* bytes, std::int64_t begin, std::int64_t end, std::int64_t& last) {
  for (std::int64_t i = begin; i < end; ++i) {
    if (is_separator(static_cast<unsigned char>(bytes[i]))) close_word(i, last);
  }
}

void WordCounter::feed(std::string_view bytes) {
  const char* p = bytes.data();
  const auto n = static_cast<std::int64_t>(bytes.size());
  std::int64_t last = -1 - open_length_;
  std::int64_t i = 0;
#if defined(__SSE2__)
  // 64 bytes at a time: the separators found as bits, the words between them
  // measured by the distance of neighbouring bits.
  for (; i + 64 <= n; i += 64) {
    for (std::uint64_t bits = separator_bits64(p + i); bits != 0; bits &= bits - 1) {
      close_word(i + __builtin_ctzll(bits), last);
    }
  }
#endif
  feed_bytewise(p, i, n, last);
  open_length_ = n - 1 - last;
}

LengthCounts WordCounter::counts() const {
  LengthCounts counts{};
  for (int length = 1; length <= kLongestCounted; ++length) counts[length] = tally_[length];
  return counts;
}

}  // namespace etudes::wordhist
