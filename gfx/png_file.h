// PNG files of the screen: the picture written with its 16-colour palette.
#pragma once

#include <cstdint>
#include <string>

namespace etudes::gfx {

// Writes the w x h colour indices as an indexed PNG with the screen's
// palette. False when the file cannot be written.
bool write_png(const std::string& path, const std::uint8_t* pixels, int w, int h);

}  // namespace etudes::gfx
