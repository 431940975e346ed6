// cubefree: asks for a length N and finds, by depth-first search with
// backtracking, the first sequence of N digits 0 and 1 (the smallest in
// lexicographic order) in which no block of digits occurs three times in a
// row. Writes "Yes" and the digits, or "No" when the search runs out.
//
// Lengths outside 2 to 1000 end the program with exit code 1 and nothing
// more written; a typed token that is no number is the run-time error stop.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::cubefree {

// "Введите длину последовательности:"
constexpr std::string_view kPrompt =
    "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xa4\xab\xa8\xad\xe3 "
    "\xaf\xae\xe1\xab\xa5\xa4\xae\xa2\xa0\xe2\xa5\xab\xec\xad\xae\xe1\xe2\xa8:";

constexpr i16 kMinLength = 2;
constexpr i16 kMaxLength = 1000;
constexpr int kExitBadLength = 1;

// Positions 1 to kMaxLength (index 0 unused). While the search runs, an
// element holds -1 before any value was tried at its position, then 0, then 1.
using Sequence = std::array<i16, kMaxLength + 1>;

// True when the last 3k elements up to `position` form three equal blocks
// for some block length k from 1 to position / 3: for every p of the last
// block, the element at p equals those at p - k and p - 2k. Compares the
// blocks directly.
bool ends_in_cube(const Sequence& sequence, i16 position);

// The search and its working state (about 700 KB; make it once and reuse
// it). The search tries 0, then 1, at each position, going back a position
// when both fail; a value fails when the sequence up to it ends in three
// equal blocks (the same test as ends_in_cube, read off running counts: for
// each block length k, how many elements in a row up to the position equal
// the element k before them; three blocks of k end there when that count
// reaches 2k).
class SequenceSearch {
 public:
  SequenceSearch();

  // Searches positions 1 to `length` (2 to kMaxLength); true when found.
  bool find(i16 length);
  const Sequence& sequence() const { return sequence_; }

 private:
  // A row of run counts has one lane per block length from 1 to 336 (the
  // lengths past kMaxLength / 3 are never tested; 336 makes whole vectors).
  static constexpr int kLanes = 336;
  // The element k before a position is read at mirror index
  // kMaxLength - position + k; positions 0 and below hold kNoElement.
  static constexpr int kMirrorSize = kMaxLength + kLanes + 1;
  static constexpr i16 kNoElement = 2;

  // Records `value` at `position` (all earlier positions recorded since they
  // last changed) and tells whether the sequence now ends in a cube.
  bool place(i16 position, i16 value);

  Sequence sequence_{};
  std::array<i16, kMirrorSize> mirror_;
  // runs_[position * kLanes + k - 1]: the elements in a row up to `position`
  // that equal the element k before them (row 0 is all 0).
  std::unique_ptr<i16[]> runs_;
};

// Searches with a fresh SequenceSearch; true when found, with the digits in
// `sequence`.
bool find_sequence(i16 length, Sequence& sequence);
// The same search with ends_in_cube as its test (slower; for checking).
bool find_sequence_comparing_blocks(i16 length, Sequence& sequence);

// The digits of positions 1 to `length`, one character each.
std::string sequence_text(const Sequence& sequence, i16 length);

// The program: a typed length -> the sequence on the console.
int run(Io& io);

}  // namespace etudes::cubefree
