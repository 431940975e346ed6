/*
 * Converts between code page 866 bytes, Unicode code points and UTF-8. ASCII stands for itself,
 * the bytes 0x80 to 0xAF lie at a fixed offset from their code points, and the rest go through a
 * table that the way back searches. The decoder keeps an unfinished character between calls, so a
 * stream may be cut at any byte as long as one decoder gets the pieces in order.
 */
#include "common/cp866.h"

namespace etudes::cp866 {

namespace {

// Code points of the bytes 0xB0 to 0xFF (box drawing, the rest of the
// Cyrillic lower case, and the signs at the end).
constexpr char16_t kHigh[80] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

}  // namespace

void append_utf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For Ж, 0x0416, the upper bits give 0xD0 and the lower six give 0x96.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

char32_t to_unicode(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xB0) return 0x0410 + (b - 0x80);  // А..Я, а..п
  return kHigh[b - 0xB0];
}

int from_unicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  // Stops at п, because р and the letters after it sit apart from 0xE0 on and are found in the
  // table: р is at index 48, and 0xB0 + 48 is 0xE0.
  if (c >= 0x0410 && c <= 0x043F) return static_cast<int>(0x80 + (c - 0x0410));
  for (int i = 0; i < 80; ++i) {
    if (kHigh[i] == c) return 0xB0 + i;
  }
  return -1;
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  // Two bytes fit a Cyrillic letter; box drawing takes three, and the string then grows by itself.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) append_utf8(to_unicode(static_cast<unsigned char>(ch)), &out);
  return out;
}

void Utf8Decoder::decode(std::string_view utf8, std::string* out) {
  for (char ch : utf8) {
    auto b = static_cast<unsigned char>(ch);
    if (needed_ > 0 && (b & 0xC0) == 0x80) {
      // For the bytes D0 96, 0x10 is pending from the first, and 0x10 << 6 | 0x16 gives 0x0416,
      // which is stored as 0x86.
      pending_ = pending_ << 6 | (b & 0x3F);
      if (--needed_ == 0) {
        int cp = from_unicode(pending_);
        out->push_back(cp < 0 ? '?' : static_cast<char>(cp));
      }
      continue;
    }
    // The byte that broke the character off is then read as a new start, so D0 followed by A gives
    // "?A".
    if (needed_ > 0) out->push_back('?');  // an unfinished character
    needed_ = 0;
    if (b < 0x80) {
      out->push_back(static_cast<char>(b));
    } else if ((b & 0xE0) == 0xC0) {
      pending_ = b & 0x1F, needed_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
      pending_ = b & 0x0F, needed_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
      pending_ = b & 0x07, needed_ = 3;
    } else {
      out->push_back('?');
    }
  }
}

}  // namespace etudes::cp866
