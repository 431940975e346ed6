// Counting the words of a long text on several threads. The text is read in
// blocks, one read at a time and in order; each thread reads the next block
// into a buffer of its own and counts it while the others read and count
// theirs (so a block is counted by the processor that just copied it, while
// it is fresh in that processor's caches). The blocks' counts are joined in
// the order of the text (WordCounter::append): the counts are exactly those
// of one counter fed the whole text.
//
// The caller reads the first block itself; when the text ends there, or no
// helpers are asked for, the caller reads and counts everything and starts no
// thread. Once the read function reports the last block, or fails, nothing
// more is read. A failed read (an exception from the read function, such as
// the run-time error stop) ends the count: every helper is joined, then the
// exception goes on from the caller. The helpers take no signals (the
// program's handlers run on the caller's thread, as without them).
#pragma once

#include <cstddef>
#include <functional>

#include "wordhist/word_count.h"

namespace etudes::wordhist {

// Reads up to n bytes of the text into buf (all n unless the text ends
// within them) and returns how many; sets *last when the text ends with
// these bytes.
using ReadBlock = std::function<std::size_t(char* buf, std::size_t n, bool* last)>;

constexpr std::size_t kCountBlock = 1 << 20;

// The helpers for this machine: up to three, one fewer than the processors
// it runs at once (none on a single processor, or where there are no
// threads).
int default_helpers();

// The counts of the text that `read` gives, counted on the caller and up to
// `helpers` more threads, in blocks of `block` bytes.
LengthCounts count_in_parallel(const ReadBlock& read, int helpers = default_helpers(),
                               std::size_t block = kCountBlock);

}  // namespace etudes::wordhist
