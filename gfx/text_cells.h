// Texts as characters: where the character-cell picture is too coarse for the
// drawn glyphs, each text the program wrote is put into the cells where it
// falls, as real characters in its colour.
//
// Contract:
// - A text is put as characters when the mosaic shows fewer than one mosaic
//   pixel per dot of its glyphs (its size times the picture's width in
//   mosaic pixels is below 640); else its glyphs stay as drawn.
// - The characters run from the first to the last non-blank character, blanks
//   between them included. Where each character has a cell of its own, each
//   sits in the cell of its centre; else they sit side by side from the cell
//   of the first character's centre, moved inside the picture when they
//   would stick out.
// - Vertical text keeps its reading direction: upward, one character a row,
//   each character upright.
// - The background of a character is the commonest other colour of the
//   pixels its cell covers; when it is too close to the text's colour
//   (contrast ratio below kMinContrast), black or white, whichever differs
//   more.
#pragma once

#include <vector>

#include "gfx/canvas.h"
#include "gfx/picture_fit.h"

namespace etudes::gfx {

struct CellChar {
  int column = 0;  // within the picture's cells, from 0
  int row = 0;
  char32_t symbol = U' ';
  int colour = 15;      // palette indices
  int background = 0;
};

constexpr double kMinContrast = 3.0;

// Whether a text of glyph size `size` is put as characters in a mosaic of
// `placement`.
bool shown_as_characters(int size, const Placement& placement);

std::vector<CellChar> place_text(const std::vector<TextRun>& runs, const std::uint8_t* pixels,
                                 const Placement& placement);

// The contrast ratio of two palette colours (1 to 21).
double contrast_ratio(int a, int b);

}  // namespace etudes::gfx
