#include "linkscan/line_blocks.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace etudes::linkscan {

namespace {

constexpr char upper_byte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Appends the places of the set bits of `bits` (a word of CR marks at
// `base`) to `out`, returning the new end. Four places are written for every
// word whatever it holds, so that the loop has no branch that depends on
// where the lines end; the few words with more than four line ends take the
// inner loop.
inline __attribute__((always_inline)) std::uint32_t* list_bits(std::uint32_t* out, std::uint64_t bits,
                                                               std::size_t base) {
  const int count = std::popcount(bits);
  const auto b = static_cast<std::uint32_t>(base);
  for (int k = 0; k < 4; ++k) {
    out[k] = b + static_cast<std::uint32_t>(std::countr_zero(bits));
    bits &= bits - 1;
  }
  for (int k = 4; k < count; ++k) {
    out[k] = b + static_cast<std::uint32_t>(std::countr_zero(bits));
    bits &= bits - 1;
  }
  return out + count;
}

std::size_t mark_scalar(const char* in, std::size_t words, const char lead[2], char* upper, std::uint32_t* ends,
                        std::uint64_t* lead_bits, bool* ctrl_z) {
  std::uint32_t* out = ends;
  bool z = false;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t c = 0, l = 0;
    for (std::size_t b = 0; b < 64; ++b) {
      const std::size_t i = w * 64 + b;
      const char u = upper_byte(in[i]);
      if (upper != nullptr) upper[i] = u;
      c |= std::uint64_t{in[i] == '\r'} << b;
      l |= std::uint64_t{u == lead[0] && upper_byte(in[i + 1]) == lead[1]} << b;
      z |= in[i] == TextInput::kCtrlZ;
    }
    out = list_bits(out, c, w * 64);
    lead_bits[w] = l;
  }
  *ctrl_z = z;
  return static_cast<std::size_t>(out - ends);
}

#if defined(__x86_64__)

// "a" to "z" moved by 31 are the signed bytes -128 to -103, below every other
// byte so moved: one signed compare finds them.
inline __m128i upper16(__m128i v) {
  const __m128i lower = _mm_cmpgt_epi8(_mm_set1_epi8(-102), _mm_add_epi8(v, _mm_set1_epi8(31)));
  return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

std::size_t mark_sse2(const char* in, std::size_t words, const char lead[2], char* upper, std::uint32_t* ends,
                      std::uint64_t* lead_bits, bool* ctrl_z) {
  std::uint32_t* out = ends;
  const __m128i cr_byte = _mm_set1_epi8('\r'), z_byte = _mm_set1_epi8(TextInput::kCtrlZ);
  __m128i z = _mm_setzero_si128();
  const __m128i first = _mm_set1_epi8(lead[0]);
  // The second byte is a letter: it matches in either case once 0x20 is set.
  const __m128i fold = _mm_set1_epi8(0x20), second = _mm_set1_epi8(static_cast<char>(lead[1] | 0x20));
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t c = 0, l = 0;
    for (std::size_t q = 0; q < 4; ++q) {
      const char* p = in + w * 64 + q * 16;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i u = upper16(v);
      const __m128i next = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)), fold);
      if (upper != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + w * 64 + q * 16), u);
      z = _mm_or_si128(z, _mm_cmpeq_epi8(v, z_byte));
      const auto cr16 = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr_byte)));
      const auto lead16 = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(u, first), _mm_cmpeq_epi8(next, second))));
      c |= std::uint64_t{cr16} << (q * 16);
      l |= std::uint64_t{lead16} << (q * 16);
    }
    out = list_bits(out, c, w * 64);
    lead_bits[w] = l;
  }
  *ctrl_z = _mm_movemask_epi8(z) != 0;
  return static_cast<std::size_t>(out - ends);
}

__attribute__((target("avx2"))) inline __m256i upper32(__m256i v) {
  const __m256i lower = _mm256_cmpgt_epi8(_mm256_set1_epi8(-102), _mm256_add_epi8(v, _mm256_set1_epi8(31)));
  return _mm256_sub_epi8(v, _mm256_and_si256(lower, _mm256_set1_epi8(0x20)));
}

// Every processor with AVX2 also counts and finds bits in one instruction.
__attribute__((target("avx2,popcnt,bmi"))) std::size_t mark_avx2(const char* in, std::size_t words,
                                                                 const char lead[2], char* upper,
                                                                 std::uint32_t* ends, std::uint64_t* lead_bits,
                                                                 bool* ctrl_z) {
  std::uint32_t* out = ends;
  const __m256i cr_byte = _mm256_set1_epi8('\r'), z_byte = _mm256_set1_epi8(TextInput::kCtrlZ);
  __m256i z = _mm256_setzero_si256();
  const __m256i first = _mm256_set1_epi8(lead[0]);
  // The second byte is a letter: it matches in either case once 0x20 is set.
  const __m256i fold = _mm256_set1_epi8(0x20), second = _mm256_set1_epi8(static_cast<char>(lead[1] | 0x20));
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t c = 0, l = 0;
    for (std::size_t h = 0; h < 2; ++h) {
      const char* p = in + w * 64 + h * 32;
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i u = upper32(v);
      const __m256i next = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), fold);
      if (upper != nullptr) _mm256_storeu_si256(reinterpret_cast<__m256i*>(upper + w * 64 + h * 32), u);
      z = _mm256_or_si256(z, _mm256_cmpeq_epi8(v, z_byte));
      const auto cr32 = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr_byte)));
      const auto lead32 = static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(u, first), _mm256_cmpeq_epi8(next, second))));
      c |= std::uint64_t{cr32} << (h * 32);
      l |= std::uint64_t{lead32} << (h * 32);
    }
    out = list_bits(out, c, w * 64);
    lead_bits[w] = l;
  }
  *ctrl_z = _mm256_movemask_epi8(z) != 0;
  return static_cast<std::size_t>(out - ends);
}

#endif

}  // namespace

std::size_t mark_block(Simd level, const char* in, std::size_t words, const char lead[2], char* upper,
                       std::uint32_t* ends, std::uint64_t* lead_bits, bool* ctrl_z) {
  switch (level) {
#if defined(__x86_64__)
    case Simd::kAvx2:
      return mark_avx2(in, words, lead, upper, ends, lead_bits, ctrl_z);
    case Simd::kSse2:
      return mark_sse2(in, words, lead, upper, ends, lead_bits, ctrl_z);
#endif
    default:
      return mark_scalar(in, words, lead, upper, ends, lead_bits, ctrl_z);
  }
}

void upper_copy(char* to, const char* from, std::size_t n) {
  // Sixteen bytes at a time: the compiler turns the lane-wise test and
  // subtraction into vector instructions where the machine has them.
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Bytes16 v;
    std::memcpy(&v, from + i, 16);
    v -= (v - 'a' < 26) & ('a' - 'A');  // a lane of a lower-case letter compares as all ones
    std::memcpy(to + i, &v, 16);
  }
  for (; i < n; ++i) to[i] = upper_byte(from[i]);
}

LineBlocks::LineBlocks(TextInput& in, std::string_view lead, char* upper, std::function<void()> before_block,
                       std::size_t block)
    : in_(in),
      lead_{lead[0], lead[1]},
      upper_(upper),
      before_block_(std::move(before_block)),
      simd_(best_simd()),
      block_(block),
      storage_(new char[kCarryRoom + block + 64 + 65]),
      base_(storage_.get() + kCarryRoom),
      lead_bits_(new std::uint64_t[(block + kMaxCapacity + 1) / 64 + 2]),
      ends_(new std::uint32_t[((block + kMaxCapacity + 1) / 64 + 2) * 64 + 8]) {
  ends_[0] = 0;  // an empty block: the first next() reads one
}

std::size_t LineBlocks::lines_before(std::size_t n, std::size_t position) const {
  const std::uint32_t* first = ends_.get() + next_end_;
  return static_cast<std::size_t>(std::lower_bound(first, first + n, position) - first);
}

std::size_t LineBlocks::plain_lines(std::size_t n, std::size_t capacity) const {
  const std::uint32_t* ends = ends_.get() + next_end_;
  std::size_t begin = pos_;
  std::size_t i = 0;
  for (; i < n; ++i) {
    const std::size_t cr = ends[i];
    if (cr - begin > capacity || base_[cr + 1] != '\n') break;
    begin = cr + 2;
  }
  return i;
}

LineBlocks::Step LineBlocks::at_block_end(std::size_t capacity, std::size_t cr, Line* line) {
  if (ended_) {  // the last line has no line end
    const bool at_end = skipping_ || pos_ == size_;
    skipping_ = false;
    if (!at_end) *line = {pos_, std::min(size_ - pos_, capacity)};
    pos_ = size_;
    return at_end ? Step::kEnd : Step::kLine;
  }
  if (skipping_) {
    pos_ = cr;  // only a CR that waits for its LF is carried
  } else if (cr - pos_ > capacity) {
    *line = {pos_, capacity};
    skipping_ = true;
    pos_ = cr;
    return Step::kLine;
  }
  read_block();
  return Step::kAgain;
}

void LineBlocks::read_block() {
  if (before_block_) before_block_();
  const std::size_t carry = size_ - pos_;
  char* aligned = storage_.get() + kCarryRoom;
  aligned += (64 - reinterpret_cast<std::uintptr_t>(aligned) % 64) % 64;
  std::memmove(aligned - carry, base_ + pos_, carry);
  base_ = aligned - carry;
  std::size_t got = in_.read_bytes(aligned, block_);
  if (got == 0) ended_ = true;
  size_ = carry + got;
  pos_ = 0;
  std::memset(base_ + size_, 0, 65);
  std::size_t words = (size_ + 63) / 64;
  bool ctrl_z = false;
  std::size_t count = mark_block(simd_, base_, words, lead_, upper_, ends_.get(), lead_bits_.get(), &ctrl_z);
  if (ctrl_z) {
    // A Ctrl-Z ends the data (the carried bytes came before and hold none):
    // the block is cut there and marked again, once in a run.
    got = static_cast<std::size_t>(static_cast<const char*>(std::memchr(aligned, TextInput::kCtrlZ, got)) - aligned);
    ended_ = true;
    size_ = carry + got;
    std::memset(base_ + size_, 0, 65);
    words = (size_ + 63) / 64;
    count = mark_block(simd_, base_, words, lead_, upper_, ends_.get(), lead_bits_.get(), &ctrl_z);
  }
  ends_[count] = static_cast<std::uint32_t>(size_);  // closes the list
  next_end_ = 0;
  // A CR in the last byte waits for the next block to tell whether a LF
  // follows, unless the data ends there.
  whole_ends_ = count > 0 && ends_[count - 1] + 1 == size_ && !ended_ ? count - 1 : count;
  lead_bits_[words] = 0;
  lead_cursor_ = find_lead(0, size_ + 1);
}

}  // namespace etudes::linkscan
