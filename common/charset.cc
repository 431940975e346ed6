/*
 * Translates between code page 866 and a terminal's character set in one of three modes, fixed by
 * the constructor: raw passes bytes unchanged, UTF-8 goes through the cp866 functions, and other
 * sets use two tables filled once through iconv. Encoding looks up each byte in one table, while a
 * Decoder collects typed bytes until they match a key of the other. A Decoder keeps a pointer to
 * its set, so the set must outlive it.
 */
#include "common/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstring>

namespace etudes {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool names_utf8(std::string_view name) { return same_name(name, "UTF-8") || same_name(name, "UTF8"); }

bool names_cp866(std::string_view name) {
  return same_name(name, "CP866") || same_name(name, "IBM866") || same_name(name, "866");
}

// One character through iconv; empty when the target lacks it.
std::string convert_one(iconv_t cd, char byte) {
  char in[1] = {byte};
  char out[16];
  char* in_p = in;
  char* out_p = out;
  // Both counts and pointers are advanced by iconv, so they are set up afresh for each character.
  std::size_t in_left = 1, out_left = sizeof out;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (::iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) return {};
  // The shift back to the initial state, for stateful sets.
  if (::iconv(cd, nullptr, nullptr, &out_p, &out_left) == static_cast<std::size_t>(-1)) return {};
  return std::string(out, static_cast<std::size_t>(out_p - out));
}

}  // namespace

TerminalCharset::TerminalCharset(std::string_view name) : name_(name) {
  if (names_utf8(name)) {
    utf8_ = true;
    return;
  }
  if (names_cp866(name)) {
    raw_ = true;
    return;
  }
  iconv_t cd = ::iconv_open(name_.c_str(), "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    raw_ = true;
    return;
  }
  for (int b = 0; b < 256; ++b) {
    std::string text = convert_one(cd, static_cast<char>(b));
    if (text.empty()) {
      // Goes into to_set_ only, so that a typed '?' still decodes as itself and not as some
      // character the set lacks.
      text.push_back('?');  // the set lacks the character
    } else {
      from_set_.emplace(text, static_cast<char>(b));
      longest_ = std::max(longest_, text.size());
    }
    to_set_[b] = std::move(text);
  }
  ::iconv_close(cd);
}

const TerminalCharset& TerminalCharset::of_terminal() {
  // Built on the first call, so a later change of locale has no effect here.
  static const TerminalCharset charset(terminal_charset_name());
  return charset;
}

const TerminalCharset& TerminalCharset::utf8() {
  static const TerminalCharset charset("UTF-8");
  return charset;
}

const TerminalCharset& TerminalCharset::cp866() {
  static const TerminalCharset charset("CP866");
  return charset;
}

std::string TerminalCharset::encode(std::string_view text) const {
  if (raw_) return std::string(text);
  if (utf8_) return cp866::to_utf8(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) out.append(to_set_[static_cast<unsigned char>(c)]);
  return out;
}

void TerminalCharset::append_code_point(char32_t code_point, std::string* out) const {
  if (utf8_) {
    cp866::append_utf8(code_point, out);
    return;
  }
  const int byte = cp866::from_unicode(code_point);
  if (byte < 0) {
    out->push_back('?');
  } else if (raw_) {
    out->push_back(static_cast<char>(byte));
  } else {
    out->append(to_set_[static_cast<std::size_t>(byte)]);
  }
}

void TerminalCharset::Decoder::decode(std::string_view bytes, std::string* out) {
  const TerminalCharset& set = *charset_;
  if (set.raw_) {
    out->append(bytes);
    return;
  }
  if (set.utf8_) {
    utf8_.decode(bytes, out);
    return;
  }
  for (char c : bytes) {
    pending_.push_back(c);
    // Keys that begin with the pending bytes sort directly from this position on. The key found
    // here is therefore equal to them, or longer and worth waiting for, or the sign that no key
    // begins so. With the keys "ab" and "b", a pending "a" finds "ab" and waits for the next byte.
    auto it = set.from_set_.lower_bound(pending_);
    if (it != set.from_set_.end() && it->first == pending_) {
      out->push_back(it->second);
      pending_.clear();
    } else if (it == set.from_set_.end() || it->first.compare(0, pending_.size(), pending_) != 0 ||
               pending_.size() >= set.longest_) {
      out->push_back('?');  // no character of the code page begins so
      pending_.clear();
    }
  }
}

std::string terminal_charset_name() {
  // A null locale only asks for the current setting and changes nothing.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  // In these locales the codeset would be plain ASCII, so the answer is given before nl_langinfo
  // is asked.
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
    return "UTF-8";
  }
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && *codeset != '\0' ? codeset : "UTF-8";
}

}  // namespace etudes
