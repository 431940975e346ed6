// Code page 866, the system's one character set, and its translation to and
// from UTF-8 for terminals that use UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace etudes::cp866 {

// The Unicode code point of a code page 866 byte. Bytes below 128 are ASCII
// (control bytes included).
char32_t to_unicode(unsigned char byte);

// The code page 866 byte of a code point, or -1 when it has none.
int from_unicode(char32_t code_point);

// Appends the UTF-8 bytes of a code point.
void append_utf8(char32_t code_point, std::string* out);

// The UTF-8 text of code page 866 bytes.
std::string to_utf8(std::string_view bytes);

// Decodes UTF-8 incrementally into code page 866 bytes. Characters that the
// code page lacks become '?'. Bytes of an unfinished character are kept until
// the rest arrives.
class Utf8Decoder {
 public:
  void decode(std::string_view utf8, std::string* out);

 private:
  char32_t pending_ = 0;
  int needed_ = 0;
};

}  // namespace etudes::cp866
