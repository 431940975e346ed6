#include "cubefree/cubefree.h"

#include <algorithm>
#include <cstring>

#include "common/number_text.h"
#include "common/stop.h"

namespace etudes::cubefree {

namespace {

i16 at(const Sequence& sequence, int position) { return sequence[static_cast<std::size_t>(position)]; }

// True when the k elements up to `end` equal the two blocks of k before them.
bool three_equal_blocks(const Sequence& sequence, i16 end, i16 k) {
  for (int p = end - k + 1; p <= end; ++p) {
    if (at(sequence, p) != at(sequence, p - k) || at(sequence, p) != at(sequence, p - 2 * k)) return false;
  }
  return true;
}

}  // namespace

bool ends_in_cube(const Sequence& sequence, i16 position) {
  for (i16 k = 1; k <= position / 3; ++k) {
    if (three_equal_blocks(sequence, position, k)) return true;
  }
  return false;
}

SequenceSearch::SequenceSearch() : runs_(new i16[static_cast<std::size_t>(kMaxLength + 1) * kLanes]()) {
  mirror_.fill(kNoElement);
}

namespace {

// Eight 16-bit lanes, for eight block lengths at once.
using Lanes = i16 __attribute__((vector_size(16)));
constexpr int kWidth = 8;

Lanes load(const i16* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store(i16* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
Lanes broadcast(i16 x) { return Lanes{} + x; }

}  // namespace

bool SequenceSearch::place(i16 position, i16 value) {
  i16* const mirrored = mirror_.data() + (kMaxLength - position);
  mirrored[0] = value;
  const i16* const before = mirrored + 1;  // before[j]: the element j + 1 back
  const i16* const previous = runs_.get() + static_cast<std::ptrdiff_t>(position - 1) * kLanes;
  i16* const current = runs_.get() + static_cast<std::ptrdiff_t>(position) * kLanes;
  // Block lengths beyond the position find no element that far back, so
  // their counts are 0 whatever the row before holds: the lanes from
  // position + 1 on are left out, but for the rest of their vector.
  const int used = std::min(kLanes, (position / kWidth + 1) * kWidth);
  const Lanes values = broadcast(value);
  const Lanes longest = broadcast(static_cast<i16>(position / 3));
  Lanes k = Lanes{1, 2, 3, 4, 5, 6, 7, 8};
  Lanes cubes{};
  for (int j = 0; j < used; j += kWidth, k += kWidth) {
    // The run grows where the element k back equals the value, else restarts.
    const Lanes run = (load(previous + j) + 1) & (load(before + j) == values);
    store(current + j, run);
    cubes |= (run >= k + k) & (k <= longest);
  }
  for (int j = 0; j < kWidth; ++j) {
    if (cubes[j] != 0) return true;
  }
  return false;
}

namespace {

// The search order over `sequence`; `ends_in_cube_at(position)` tests the
// value just placed.
template <typename CubeTest>
bool search(i16 length, Sequence& sequence, CubeTest ends_in_cube_at) {
  i16 position = 1;
  for (;;) {
    if (position > length) return true;
    sequence[static_cast<std::size_t>(position)] = -1;
    // Tries the next value at `position`, going back while both have failed.
    for (;;) {
      i16& element = sequence[static_cast<std::size_t>(position)];
      if (element == 1) {
        --position;
        if (position <= 1) return false;
        continue;
      }
      ++element;
      if (!ends_in_cube_at(position)) break;
    }
    ++position;
  }
}

}  // namespace

bool SequenceSearch::find(i16 length) {
  return search(length, sequence_, [this](i16 position) {
    // Below position 3 no block fits three times; the counts are kept anyway.
    const bool cube = place(position, sequence_[static_cast<std::size_t>(position)]);
    return position >= 3 && cube;
  });
}

bool find_sequence_comparing_blocks(i16 length, Sequence& sequence) {
  return search(length, sequence, [&sequence](i16 position) { return position >= 3 && ends_in_cube(sequence, position); });
}

bool find_sequence(i16 length, Sequence& sequence) {
  auto searcher = std::make_unique<SequenceSearch>();
  const bool found = searcher->find(length);
  sequence = searcher->sequence();
  return found;
}

std::string sequence_text(const Sequence& sequence, i16 length) {
  std::string text;
  text.reserve(static_cast<std::size_t>(length));
  for (int p = 1; p <= length; ++p) text += decimal_text(at(sequence, p), 1);
  return text;
}

int run(Io& io) {
  io.console.write(kPrompt);
  TextInput& in = io.console.in();
  const i16 length = in.read_int16();
  in.skip_line();
  if (length < kMinLength || length > kMaxLength) end_program(kExitBadLength);

  auto searcher = std::make_unique<SequenceSearch>();
  if (searcher->find(length)) {
    io.console.write_line("Yes");
    io.console.write(sequence_text(searcher->sequence(), length));
  } else {
    io.console.write_line("No");
  }
  return 0;
}

}  // namespace etudes::cubefree
