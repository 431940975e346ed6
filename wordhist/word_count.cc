#include "wordhist/word_count.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace etudes::wordhist {

namespace {

// The bytes are taken in rounds of kRound: first the places of their
// separators are listed (64 bytes at a time, from a bit mask), then the words
// between neighbouring places are tallied, 32 at a time with AVX2. The list
// has no branch that depends on where the separators are; the plain
// tally spreads its counts over four tables, so that a run of words of one
// length does not wait on its own counter.
constexpr std::size_t kRound = 4096;

std::uint64_t separator_bits_scalar(const char* p) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= std::uint64_t{is_separator(static_cast<unsigned char>(p[i]))} << i;
  return bits;
}

#if defined(__x86_64__)

inline std::uint32_t separator_bits16_sse2(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                                    _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}

inline std::uint64_t separator_bits_sse2(const char* p) {
  return std::uint64_t{separator_bits16_sse2(p)} | std::uint64_t{separator_bits16_sse2(p + 16)} << 16 |
         std::uint64_t{separator_bits16_sse2(p + 32)} << 32 | std::uint64_t{separator_bits16_sse2(p + 48)} << 48;
}

// One table look-up by the low four bits of each byte gives the separator
// with those low bits (32 for 0; 9, 10 and 13) or else 128, whose low bits
// differ from the index; a byte is a separator when it equals what it looks
// up. Bytes from 128 up look up 0, which they never equal.
__attribute__((target("avx2"))) inline std::uint32_t separator_bits32_avx2(const char* p) {
  const __m256i table = _mm256_setr_epi8(32, -128, -128, -128, -128, -128, -128, -128, -128, 9, 10, -128, -128, 13, -128,
                                         -128, 32, -128, -128, -128, -128, -128, -128, -128, -128, 9, 10, -128, -128, 13,
                                         -128, -128);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v)));
}

__attribute__((target("avx2"))) inline std::uint64_t separator_bits_avx2(const char* p) {
  return std::uint64_t{separator_bits32_avx2(p)} | std::uint64_t{separator_bits32_avx2(p + 32)} << 32;
}

#endif

// Lists the places (from p) of the separators of `windows` * 64 bytes at p;
// returns how many. Eight places are written for every 64 bytes whatever they
// hold, so that the loop has no branch that depends on where the separators
// are; only windows with more take the inner loop.
template <std::uint64_t (*kBits)(const char*)>
inline __attribute__((always_inline)) std::size_t list_separators(const char* p, std::size_t windows,
                                                                  std::int32_t* places) {
  std::int32_t* out = places;
  for (std::size_t w = 0; w < windows; ++w) {
    std::uint64_t bits = kBits(p + w * 64);
    const auto base = static_cast<std::int32_t>(w * 64);
    const int count = std::popcount(bits);
    for (int k = 0; k < 8; ++k) {
      out[k] = base + std::countr_zero(bits);
      bits &= bits - 1;
    }
    for (int k = 8; k < count; ++k) {
      out[k] = base + std::countr_zero(bits);
      bits &= bits - 1;
    }
    out += count;
  }
  return static_cast<std::size_t>(out - places);
}

// The rounds of one kernel over whole 64-byte windows: each round's
// separators listed, then tallied. Returns the bytes taken (a multiple of 64).
template <std::uint64_t (*kBits)(const char*)>
inline __attribute__((always_inline)) std::size_t feed_rounds(WordCounter& counter, const char* p, std::size_t n,
                                                              Simd level) {
  std::size_t taken = 0;
  std::int32_t places[1 + kRound + 8];  // places[0] is for the separator before the round
  while (n - taken >= 64) {
    const std::size_t windows = std::min(kRound, n - taken) / 64;
    const std::size_t count = list_separators<kBits>(p + taken, windows, places + 1);
    counter.tally_places(places + 1, count, windows * 64, level);
    taken += windows * 64;
  }
  return taken;
}

std::size_t feed_scalar(WordCounter& counter, const char* p, std::size_t n) {
  return feed_rounds<separator_bits_scalar>(counter, p, n, Simd::kScalar);
}

#if defined(__x86_64__)
std::size_t feed_sse2(WordCounter& counter, const char* p, std::size_t n) {
  return feed_rounds<separator_bits_sse2>(counter, p, n, Simd::kSse2);
}

// Every processor with AVX2 also counts and finds bits in one instruction.
__attribute__((target("avx2,popcnt,bmi"))) std::size_t feed_avx2(WordCounter& counter, const char* p, std::size_t n) {
  return feed_rounds<separator_bits_avx2>(counter, p, n, Simd::kAvx2);
}

// The lengths of 32 words at a time, as bytes (longer ones become 255, which
// no counter takes; the order within the 32 does not matter), each compared
// with the lengths 1 to 25 into byte counters, which are added up at the end
// (a call takes at most kRound places: fewer than 255 rounds of 32). Returns
// how many places it took, a multiple of 32; places[-1] is the separator
// before the first.
__attribute__((target("avx2"))) std::size_t tally_lengths_avx2(const std::int32_t* places, std::size_t count,
                                                                std::uint64_t* tally) {
  __m256i counters[kLongestCounted];
  for (auto& c : counters) c = _mm256_setzero_si256();
  const __m256i one = _mm256_set1_epi32(1);
  std::size_t k = 0;
  for (; count - k >= 32; k += 32) {
    __m256i lengths[4];
    for (int q = 0; q < 4; ++q) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places + k + 8 * q));
      const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places + k + 8 * q - 1));
      lengths[q] = _mm256_sub_epi32(_mm256_sub_epi32(here, before), one);
    }
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(lengths[0], lengths[1]),
                                              _mm256_packus_epi32(lengths[2], lengths[3]));
    for (int length = 1; length <= kLongestCounted; ++length) {
      counters[length - 1] = _mm256_sub_epi8(counters[length - 1],
                                             _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(length))));
    }
  }
  for (int length = 1; length <= kLongestCounted; ++length) {
    alignas(32) std::uint64_t sums[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(sums), _mm256_sad_epu8(counters[length - 1], _mm256_setzero_si256()));
    tally[length] += sums[0] + sums[1] + sums[2] + sums[3];
  }
  return k;
}
#endif

}  // namespace

void WordCounter::tally_places(std::int32_t* places, std::size_t count, std::size_t span, Simd level) {
  // places[-1]: the place of the separator before the round's first byte,
  // relative to the round; a word open for longer than the longest counted
  // one is kept at that length plus one, which is counted nowhere as well.
  places[-1] = -1 - static_cast<std::int32_t>(std::min<std::uint64_t>(open_length_, kLongestCounted + 1));
  if (!closed_any_ && count > 0) {
    closed_any_ = true;
    first_length_ = open_length_ + static_cast<std::uint64_t>(places[0]);
  }
  std::size_t k = 0;
#if defined(__x86_64__)
  if (level == Simd::kAvx2) k = tally_lengths_avx2(places, count, tallies_[0].data());
#endif
  std::int32_t last = places[static_cast<std::ptrdiff_t>(k) - 1];
  for (; k < count; ++k) {
    const std::int32_t length = places[k] - last - 1;
    last = places[k];
    ++tallies_[k & 3][length <= kLongestCounted ? length : kLongestCounted + 1];
  }
  const auto end = static_cast<std::int32_t>(span);
  open_length_ = count > 0 ? static_cast<std::uint64_t>(end - 1 - last) : open_length_ + span;
}

void WordCounter::feed_bytewise(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!is_separator(static_cast<unsigned char>(p[i]))) {
      ++open_length_;
      continue;
    }
    ++tallies_[0][open_length_ <= kLongestCounted ? open_length_ : kLongestCounted + 1];
    if (!closed_any_) {
      closed_any_ = true;
      first_length_ = open_length_;
    }
    open_length_ = 0;
  }
}

void WordCounter::feed(std::string_view bytes, Simd level) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t taken = 0;
  switch (level) {
#if defined(__x86_64__)
    case Simd::kAvx2:
      taken = feed_avx2(*this, p, n);
      break;
    case Simd::kSse2:
      taken = feed_sse2(*this, p, n);
      break;
#endif
    default:
      taken = feed_scalar(*this, p, n);
      break;
  }
  feed_bytewise(p + taken, n - taken);
}

void WordCounter::append(const WordCounter& next) {
  if (!next.closed_any_) {
    open_length_ += next.open_length_;
    return;
  }
  // The words of `next`, its first one longer by the bytes open here.
  LengthCounts added = next.counts();
  const std::uint64_t joined = open_length_ + next.first_length_;
  if (next.first_length_ >= 1 && next.first_length_ <= kLongestCounted) --added[next.first_length_];
  if (joined >= 1 && joined <= kLongestCounted) ++added[joined];
  for (int length = 1; length <= kLongestCounted; ++length) tallies_[0][length] += added[length];
  if (!closed_any_) {
    closed_any_ = true;
    first_length_ = joined;
  }
  open_length_ = next.open_length_;
}

LengthCounts WordCounter::counts() const {
  LengthCounts counts{};
  for (int length = 1; length <= kLongestCounted; ++length) {
    for (const auto& tally : tallies_) counts[length] += tally[length];
  }
  return counts;
}

}  // namespace etudes::wordhist
