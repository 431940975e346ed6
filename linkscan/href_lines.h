// The read-back of the page copy for the link scan: input.$$$ read in large
// blocks, and in given ranges of it the lines that hold "HREF", each handed
// out from its first "HREF" to its line end with its link text: the bytes
// between the first two double quotes from the second byte after that
// "HREF" on (the byte right after it is passed over), none without both.
// Every line of the copy is whole and ended by CR LF, holds no CR and is at
// most 255 bytes long (it was cut to that), so a line reaches from where it
// starts to its CR, and lines without "HREF" are passed over without being
// split: one search for "HREF", 32 or 16 bytes at a time (AVX2 or SSE2), runs
// through the block, and one more finds a line's quotes and its CR together.
//
// Once a block comes back full, the next one is read ahead on a helper
// thread (helper_thread.h) while this one is scanned; a failed read is raised
// where the scan asks for that block, and a read the scan never needs has no
// effect.
//
// Contract: ranges are set in increasing order, each from the start of a
// line to the start of a line; a text handed out stays valid until the next
// call of next(). A copy that breaks the rules above (which the program never
// writes) gives some lines, never a read outside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "common/simd.h"
#include "common/text_input.h"
#include "linkscan/helper_thread.h"

namespace etudes::linkscan {

// The first place i in [from, to) where `data` holds "HREF" at i to i + 3,
// or `to`. Bytes up to to + 35 must be readable.
std::size_t find_href(Simd level, const char* data, std::size_t from, std::size_t to);

// The rest of a line from `from` on: the place of its first CR (or `end`
// when there is none before it) and the places of the first two double
// quotes before that, passing over the byte at `from` (kNone when missing).
// Bytes up to end + 32 must be readable and hold no CR past `end`.
struct LineRest {
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t cr;
  std::size_t open = kNone;
  std::size_t close = kNone;
};
LineRest find_line_rest(Simd level, const char* data, std::size_t from, std::size_t end);

// A line that holds "HREF", as the scan needs it.
struct HrefLine {
  std::string_view from_href;            // from its first "HREF" up to its CR
  std::optional<std::string_view> link;  // its link text
};

class HrefLines {
 public:
  static constexpr std::size_t kDefaultBlock = 1 << 19;
  // The bytes readable past the data in the block, for find_href.
  static constexpr std::size_t kPadding = 64;

  explicit HrefLines(TextInput& in, std::size_t block = kDefaultBlock, Simd level = best_simd());
  // Waits for a read in flight (its failure is dropped: the scan did not
  // need its bytes).
  ~HrefLines();
  HrefLines(const HrefLines&) = delete;
  HrefLines& operator=(const HrefLines&) = delete;

  // The bytes [begin, end) of the file, counted from 0, are searched next.
  void set_range(std::uint64_t begin, std::uint64_t end);
  // The next line of the range that holds "HREF"; false when the range
  // holds no more of them.
  bool next(HrefLine* line);

 private:
  // Keeps the unfinished line from the search place on, reads and prepares
  // the next block; false at the end of the data.
  bool read_block();
  // Where a block is read into `buffer` (0 or 1).
  char* read_place(int buffer) const;

  TextInput& in_;
  const Simd simd_;
  const std::size_t block_;
  // The room before a block's bytes for the unfinished line carried to it:
  // more than a line of the copy with its CR LF.
  static constexpr std::size_t kCarryRoom = 320;
  std::unique_ptr<char[]> storage_[2];  // the buffers of the block and of the one read ahead
  int current_ = 0;
  char* base_ = nullptr;        // the block's bytes
  std::uint64_t base_at_ = 0;   // the file position of base_[0]
  std::size_t size_ = 0;        // bytes at base_
  std::size_t lines_end_ = 0;   // past the block's last CR: the lines before it are whole
  std::uint64_t pos_ = 0;       // the file position the search goes on from
  std::uint64_t end_ = 0;       // the end of the range
  bool ended_ = false;          // no bytes after the block
  bool reading_ahead_ = false;  // the next block is being read into the other buffer
  std::size_t got_ahead_ = 0;   // the bytes of that read
  HelperThread reader_;         // joined before the buffers go
};

}  // namespace etudes::linkscan
