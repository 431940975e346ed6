// The lines of a text read in large blocks, under the line-reading rules: a
// line ends at a CR, one LF right after the CR is skipped with it, a Ctrl-Z or
// the end of the data ends the data, and of each line only the first
// `capacity` bytes are kept (the rest is skipped). A LF alone is an ordinary
// byte.
//
// One pass over each block finds its line ends and the places where a given
// two-byte lead (compared after upper-casing ASCII letters) starts, and can
// store the block upper-cased into a caller's buffer at the same time, so
// that a copy of lines that need no change costs no second pass. The pass
// runs 64 bytes at a time with AVX2 where the processor has it, SSE2
// otherwise.
//
// Contract: a Line stays valid until the next call of next(). A line never
// spans two blocks: an unfinished line is carried to the front of the next
// block, at most capacity + 1 bytes of it; a longer one is handed out as soon
// as its kept bytes are known and its rest is skipped in the blocks after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "common/simd.h"
#include "common/text_input.h"

namespace etudes::linkscan {

// One line of the current block: its first `kept` bytes start at `begin`.
struct Line {
  std::size_t begin = 0;
  std::size_t kept = 0;
};

// The marking pass over `words` * 64 bytes at `in` (which has one more byte
// readable after them): lists the places of the CRs in `ends` (room for
// words * 64 + 4) and returns how many; sets bit i of lead_bits[i / 64] when
// bytes i and i + 1 are `lead` after upper-casing; tells in *ctrl_z whether
// any of the bytes is a Ctrl-Z. When `upper` is not null, it receives the
// bytes upper-cased.
std::size_t mark_block(Simd level, const char* in, std::size_t words, const char lead[2], char* upper,
                       std::uint32_t* ends, std::uint64_t* lead_bits, bool* ctrl_z);

// Copies n bytes upper-cased ("a" to "z" only).
void upper_copy(char* to, const char* from, std::size_t n);

class LineBlocks {
 public:
  static constexpr std::size_t kDefaultBlock = 1 << 19;
  // The longest line kept: what a block carries is at most one more byte.
  static constexpr std::size_t kMaxCapacity = 255;

  // Reads the rest of `in`. `lead` is the two-byte start to mark (its second byte a letter). When
  // `upper` is given, each block is stored there upper-cased at the block's
  // own positions (upper_room() bytes); `before_block` runs before a block is
  // read and marked, so the caller can pass on what it built in `upper`.
  LineBlocks(TextInput& in, std::string_view lead, char* upper = nullptr, std::function<void()> before_block = {},
             std::size_t block = kDefaultBlock);

  // Where the blocks from the next one on are stored upper-cased (called
  // from `before_block`, to take turns between buffers).
  void set_upper(char* upper) { upper_ = upper; }

  // The room that `upper` needs for a block of `block` bytes.
  static std::size_t upper_room(std::size_t block) { return 2 * (block + kMaxCapacity + 64); }

  // The next line, keeping up to `capacity` bytes (at most kMaxCapacity);
  // false at the end of the data (there every further read would give an
  // empty line).
  bool next(std::size_t capacity, Line* line) {
    for (;;) {
      const std::size_t cr = ends_[next_end_];
      if (cr + 1 < size_ || (cr < size_ && ended_)) {  // a line end whose LF, if any, is in this block
        ++next_end_;
        const std::size_t begin = pos_;
        pos_ = after_end(cr);
        if (skipping_) {
          skipping_ = false;
          continue;
        }
        *line = {begin, std::min(cr - begin, capacity)};
        return true;
      }
      switch (at_block_end(capacity, cr, line)) {
        case Step::kLine:
          return true;
        case Step::kEnd:
          return false;
        case Step::kAgain:
          break;
      }
    }
  }

  // The first place at or after `from` (in this block) where the lead
  // starts, or a place past the block's end; for positions that only grow
  // within a block it is quick.
  std::size_t lead_from(std::size_t from) {
    if (lead_cursor_ < from) lead_cursor_ = find_lead(from, size_ + 1);
    return lead_cursor_;
  }

  // Lines in bulk: the whole lines of the current block (those whose line
  // end, and the LF after it if any, are in the block), counted from the
  // next line; none while the rest of a long line is being skipped.
  std::size_t whole_lines() const { return skipping_ ? 0 : whole_ends_ - next_end_; }
  // How many of the first n whole lines end before `position`.
  std::size_t lines_before(std::size_t n, std::size_t position) const;
  // How many of the first n whole lines are plain: at most `capacity` bytes
  // and ended by CR LF, so that a copy of them changes nothing but the case.
  std::size_t plain_lines(std::size_t n, std::size_t capacity) const;
  // Passes over the first n whole lines.
  void pass_lines(std::size_t n) {
    if (n == 0) return;
    next_end_ += n;
    pos_ = after_end(ends_[next_end_ - 1]);
  }
  // Where the next line starts in the current block.
  std::size_t position() const { return pos_; }

  // The bytes of the current block, from its own position 0.
  const char* data() const { return base_; }

  // The first place in [from, to) where the lead starts, or `to`.
  std::size_t find_lead(std::size_t from, std::size_t to) const {
    if (from >= to) return to;
    std::size_t w = from >> 6;
    const std::size_t last = (to - 1) >> 6;
    std::uint64_t bits = lead_bits_[w] & (~std::uint64_t{0} << (from & 63));
    while (bits == 0) {
      if (w == last) return to;
      bits = lead_bits_[++w];
    }
    return std::min(to, (w << 6) + static_cast<std::size_t>(__builtin_ctzll(bits)));
  }

 private:
  enum class Step { kLine, kEnd, kAgain };

  // Where the line after the CR at `cr` starts: past one LF right after it.
  std::size_t after_end(std::size_t cr) const { return cr + 1 + (cr + 1 < size_ && base_[cr + 1] == '\n'); }

  // No usable line end before the block's end (`cr` is the block's size or
  // its last byte): hands out the last line, a long line's kept bytes, or
  // reads the next block.
  Step at_block_end(std::size_t capacity, std::size_t cr, Line* line);
  // Moves the bytes from pos_ on to the front, reads and marks the next block.
  void read_block();

  TextInput& in_;
  const char lead_[2];
  char* upper_;
  std::function<void()> before_block_;
  const Simd simd_;
  const std::size_t block_;
  // The block's bytes start at base_ in storage_: the carried bytes end at
  // a 64-byte boundary of the storage, so that the read goes to an aligned
  // place (the system copies to such a place much faster).
  static constexpr std::size_t kCarryRoom = 320;
  std::unique_ptr<char[]> storage_;
  char* base_ = nullptr;
  // Both lists are filled by each block's marking pass (left unset before,
  // so that a small input does not pay for clearing them).
  std::unique_ptr<std::uint64_t[]> lead_bits_;
  std::unique_ptr<std::uint32_t[]> ends_;  // the CRs of the block in order, then its size
  std::size_t next_end_ = 0;          // in ends_, the first one after pos_
  std::size_t whole_ends_ = 0;        // in ends_, the first one that ends no whole line
  std::size_t lead_cursor_ = 0;       // a lead at or after the last lead_from() position
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool skipping_ = false;  // in the rest of a line whose kept bytes were handed out
  bool ended_ = false;     // no bytes after size_
};

}  // namespace etudes::linkscan
