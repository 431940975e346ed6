// Shrinking a picture smoothly: each pixel of the smaller picture is the
// average colour of the part of the larger one it covers, source pixels cut
// by its edges counted by the share of them it covers. So a line one pixel
// wide never drops out when a window is made smaller than the picture, as it
// would if whole rows and columns were skipped; it turns into a fainter line.
//
// Contract: pixels are 0xAARRGGBB (alpha is kept at 0xFF in the result);
// 1 <= to_width <= width and 1 <= to_height <= height; `to` holds
// to_width * to_height pixels, row by row. A picture of one colour stays
// exactly that colour.
#pragma once

#include <cstdint>

namespace etudes::gfx {

void shrink_by_area(const std::uint32_t* from, int width, int height, std::uint32_t* to, int to_width,
                    int to_height);

}  // namespace etudes::gfx
