// The picture as character cells drawn without the picture encoder's
// library: the terminal screen's way when libchafa cannot be loaded. Each
// cell is an upper half block, its foreground the colour of the cell's top
// half and its background that of the bottom half.
//
// Contract: half_block_cells gives the cells of the 640 x 480 colour indices
// at columns x rows, row by row; fg and bg are palette indices (0-15). A half
// shows the commonest colour of its pixels other than the commonest colour
// of the whole cell, where it has such pixels, else the cell's commonest
// colour: a line one pixel thick still shows in the half it crosses. Ties go
// to the lower index. A cell whose halves are of one colour is a space on
// that colour.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/picture_encoder.h"

namespace etudes::gfx {

std::vector<Cell> half_block_cells(const std::uint8_t* pixels, int columns, int rows);

}  // namespace etudes::gfx
