// The terminal's character set and the translation of code page 866 text to
// it and of typed text back. The set is the one of the locale (LC_ALL,
// LC_CTYPE, LANG): UTF-8, KOI8-R, CP1251, ISO-8859-5 or any other that iconv
// knows. With no locale set at all (the C or POSIX locale), or one that the
// system does not have, a UTF-8 terminal is assumed, as terminals are today.
//
// Only a terminal is translated; the console decides (bytes to and from a
// pipe or a file pass unchanged). A character that the other side lacks
// becomes '?'.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "common/cp866.h"

namespace etudes {

class TerminalCharset {
 public:
  // The set named `name` (as iconv names it). A set that iconv cannot
  // convert to is treated as code page 866 itself: bytes pass unchanged.
  explicit TerminalCharset(std::string_view name);

  // The terminal's set by the rule above; setlocale(LC_CTYPE, "") must have
  // run. Computed once.
  static const TerminalCharset& of_terminal();
  static const TerminalCharset& utf8();
  static const TerminalCharset& cp866();

  const std::string& name() const { return name_; }
  bool is_utf8() const { return utf8_; }
  // Whether the text needs no translation.
  bool raw() const { return raw_; }

  // Code page 866 text in this set.
  std::string encode(std::string_view cp866) const;
  // Appends the character `code_point` in this set: through code page 866
  // for the sets other than UTF-8, "?" when the code page lacks it.
  void append_code_point(char32_t code_point, std::string* out) const;

  // Turns typed bytes of this set into code page 866, keeping the bytes of an
  // unfinished character until the rest arrives.
  class Decoder {
   public:
    explicit Decoder(const TerminalCharset& charset) : charset_(&charset) {}
    void decode(std::string_view bytes, std::string* out);

   private:
    const TerminalCharset* charset_;
    cp866::Utf8Decoder utf8_;
    std::string pending_;
  };

 private:
  std::string name_;
  bool utf8_ = false;
  bool raw_ = false;
  // For the other sets: each code page 866 byte in this set ("?" where the
  // set lacks it), and the way back.
  std::array<std::string, 256> to_set_;
  std::map<std::string, char, std::less<>> from_set_;
  std::size_t longest_ = 1;  // the longest character of the set, in bytes
};

// The name of the set that the rule above picks for the current locale.
std::string terminal_charset_name();

}  // namespace etudes
