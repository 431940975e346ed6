/*
 * Checks the name table against a plain search through random names, then its byte comparison and
 * the edge lengths on their own. The fixed seed makes a failing round repeatable.
 */
#include "linkscan/page_names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace etudes::linkscan {
namespace {

TEST(PageNames, TheFirstPageOfANameAndNoPageForOtherTexts) {
  std::mt19937 rng(12);
  for (int round = 0; round < 200; ++round) {
    // Names from a small alphabet, so that many are equal or share their
    // first or last eight bytes.
    std::vector<std::string> names(1 + rng() % PageNames::kMostPages);
    for (auto& name : names) {
      name.resize(rng() % (PageNames::kLongestName + 1));
      for (char& c : name) c = "AB "[rng() % 3];
    }
    PageNames table;
    // The table keeps views into `names`, so the strings must not change or move while it is in
    // use.
    for (std::size_t j = 0; j < names.size(); ++j) table.add(names[j], static_cast<int>(j + 1));
    for (int probe = 0; probe < 300; ++probe) {
      // Lengths go up to 39, so some texts are longer than any name and must give 0.
      std::string text(rng() % 40, ' ');
      for (char& c : text) c = "AB "[rng() % 3];
      int want = 0;
      for (std::size_t j = 0; j < names.size() && want == 0; ++j) {
        if (names[j] == text) want = static_cast<int>(j + 1);
      }
      ASSERT_EQ(table.find(text), want) << round << " '" << text << "'";
    }
  }
}

// Lengths 0 to 32 reach each branch. At 9 bytes, for instance, the words compared cover bytes 0 to
// 7 and 1 to 8, overlapping so that none is missed.
TEST(PageNames, SameBytesSeesADifferenceInAnyByteAtEveryLength) {
  for (std::size_t n = 0; n <= PageNames::kLongestName; ++n) {
    const std::string a(n, 'A');
    EXPECT_TRUE(PageNames::same_bytes(a.data(), std::string(a).data(), n)) << n;
    for (std::size_t i = 0; i < n; ++i) {
      std::string b = a;
      b[i] = 'B';
      EXPECT_FALSE(PageNames::same_bytes(a.data(), b.data(), n)) << n << " at " << i;
    }
  }
}

TEST(PageNames, EmptyAndFullLengthNames) {
  const std::string longest(PageNames::kLongestName, 'N');
  PageNames table;
  table.add("", 2);
  table.add(longest, 3);
  table.add("", 4);
  EXPECT_EQ(table.find(""), 2);
  EXPECT_EQ(table.find(longest), 3);
  EXPECT_EQ(table.find(longest + "N"), 0);
  EXPECT_EQ(table.find(longest.substr(1)), 0);
}

}  // namespace
}  // namespace etudes::linkscan
