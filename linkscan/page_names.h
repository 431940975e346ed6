// The page names as the link scan looks them up: the number of the first page
// that bears a given name. Names are at most kLongestName bytes (they are cut
// to that on reading), so a longer text is no name without a look; the rest
// is one probe of a small open-addressed table for most texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace etudes::linkscan {

class PageNames {
 public:
  static constexpr std::size_t kLongestName = 32;
  static constexpr int kMostPages = 100;

  // Adds page `page` (from 1) named `name`, which must stay alive; a name
  // already taken keeps its first page.
  void add(std::string_view name, int page);
  // The page named `text`, or 0 when no page bears that name.
  int find(std::string_view text) const {
    if (text.size() > kLongestName) return 0;
    for (std::size_t s = slot_of(text);; s = (s + 1) % kSlots) {
      const Entry& e = slots_[s];
      if (e.page == 0 || (e.name.size() == text.size() && same_bytes(e.name.data(), text.data(), text.size()))) {
        return e.page;
      }
    }
  }
  // Whether the n bytes (at most kLongestName) at a and b are the same: a
  // few word compares, no call.
  static bool same_bytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (word8(a + i) != word8(b + i)) return false;
      }
      return word8(a + n - 8) == word8(b + n - 8);
    }
    if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
  }

 private:
  static constexpr std::size_t kSlots = 256;  // more than twice the pages: probes stay short
  struct Entry {
    std::string_view name;
    int page = 0;  // 0: an empty place
  };
  static std::size_t slot_of(std::string_view text);
  static std::uint64_t word8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  static std::uint32_t word4(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  }

  std::array<Entry, kSlots> slots_{};
};

}  // namespace etudes::linkscan
