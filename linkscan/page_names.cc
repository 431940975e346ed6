#include "linkscan/page_names.h"

#include <cstdint>
#include <cstring>

namespace etudes::linkscan {

void PageNames::add(std::string_view name, int page) {
  for (std::size_t s = slot_of(name);; s = (s + 1) % kSlots) {
    Entry& e = slots_[s];
    if (e.page != 0 && e.name == name) return;  // the first page keeps the name
    if (e.page == 0) {
      e = {name, page};
      return;
    }
  }
}

std::size_t PageNames::slot_of(std::string_view text) {
  // The length and the first and last eight bytes (four, or the first,
  // middle and last byte, of a shorter text), mixed by multiplication; the
  // top byte picks the place.
  std::uint64_t head = 0, tail = 0;
  const std::size_t n = text.size();
  const char* p = text.data();
  if (n >= 8) {
    head = word8(p);
    tail = word8(p + n - 8);
  } else if (n >= 4) {
    head = word4(p);
    tail = word4(p + n - 4);
  } else if (n > 0) {
    head = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
           static_cast<unsigned char>(p[n - 1]) << 16;
  }
  const std::uint64_t h = (head * 0x9E3779B97F4A7C15u) ^ (tail * 0xC2B2AE3D27D4EB4Fu) ^ n;
  return static_cast<std::size_t>((h * 0xD6E8FEB86659FD93u) >> 56);
}

}  // namespace etudes::linkscan
