// The page names as the link scan looks them up: the number of the first page
// that bears a given name. Names are at most kLongestName bytes (they are cut
// to that on reading), so a longer text is no name without a look; the rest
// is one probe of a small open-addressed table for most texts.
#pragma once

#include <array>
#include <cstddef>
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
      if (e.page == 0 || e.name == text) return e.page;
    }
  }

 private:
  static constexpr std::size_t kSlots = 256;  // more than twice the pages: probes stay short
  struct Entry {
    std::string_view name;
    int page = 0;  // 0: an empty place
  };
  static std::size_t slot_of(std::string_view text);

  std::array<Entry, kSlots> slots_{};
};

}  // namespace etudes::linkscan
