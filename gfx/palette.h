// The colours of the 16 colour indices as 0xRRGGBB, the one place where the
// screen's colours are defined (window, terminal and snapshots use it).
#pragma once

#include <array>
#include <cstdint>

namespace etudes::gfx {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::uint8_t red_of(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 16); }
constexpr std::uint8_t green_of(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 8); }
constexpr std::uint8_t blue_of(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb); }

}  // namespace etudes::gfx
