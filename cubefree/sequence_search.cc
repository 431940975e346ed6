/*
 * Reads a length and fills the sequence from the left, trying 0 before 1 and stepping back when
 * both fail, so the first full sequence is the smallest. Each new value is tested only for cubes
 * ending at it, because the positions before it have already passed.
 */
#include "cubefree/sequence_search.h"

#include "common/number_text.h"
#include "common/stop.h"

namespace etudes::cubefree {

namespace {

// "Введите длину последовательности:"
constexpr std::string_view kPrompt =
    "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xa4\xab\xa8\xad\xe3 "
    "\xaf\xae\xe1\xab\xa5\xa4\xae\xa2\xa0\xe2\xa5\xab\xec\xad\xae\xe1\xe2\xa8:";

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
  // The bound keeps the earliest element read, position - 3k + 1, at 1 or above: at position 8, k
  // stops at 2 and reads from 3.
  for (i16 k = 1; k <= position / 3; ++k) {
    if (three_equal_blocks(sequence, position, k)) return true;
  }
  return false;
}

bool find_sequence(i16 length, Sequence& sequence) {
  i16 position = 1;
  for (;;) {
    if (position > length) return true;
    sequence[static_cast<std::size_t>(position)] = -1;
    // Tries the next value at `position`, going back while both have failed.
    for (;;) {
      i16& element = sequence[static_cast<std::size_t>(position)];
      if (element == 1) {
        --position;
        // Position 1 never needs a 1: swapping all 0s and 1s keeps equal blocks equal, so if no
        // sequence starts with 0, none starts with 1.
        if (position <= 1) return false;
        continue;
      }
      ++element;
      // After 00100100, a 0 makes 000 and a 1 makes 001 three times, so position 8 becomes 1 and
      // position 9 starts again at 0: 001001010.
      if (position < 3 || !ends_in_cube(sequence, position)) break;
    }
    ++position;
  }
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

  Sequence sequence{};
  if (find_sequence(length, sequence)) {
    io.console.write_line("Yes");
    io.console.write(sequence_text(sequence, length));
  } else {
    io.console.write_line("No");
  }
  return 0;
}

}  // namespace etudes::cubefree
