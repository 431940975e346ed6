#include "common/text_input.h"

#include <charconv>
#include <cstring>

#include "common/real.h"
#include "common/stop.h"

namespace etudes {

TextInput::TextInput(std::unique_ptr<ByteSource> source)
    : owned_(std::move(source)), source_(owned_.get()), buf_(new char[kBlock]) {}

TextInput::TextInput(ByteSource* source) : source_(source), buf_(new char[kBlock]) {}

bool TextInput::fill() {
  if (pos_ < len_) return true;
  if (ended_ || source_ == nullptr) return false;
  if (before_wait_ && !source_->ready()) before_wait_();
  std::size_t got = source_->read(buf_.get(), kBlock);
  pos_ = 0;
  len_ = got;
  if (got == 0) ended_ = true;
  return got != 0;
}

bool TextInput::at_end() { return peek() < 0; }

bool TextInput::ready() {
  return pos_ < len_ || ended_ || source_ == nullptr || source_->ready();
}

void TextInput::close() {
  owned_.reset();
  source_ = nullptr;
  pos_ = len_ = 0;
  ended_ = true;
}

std::string TextInput::read_token(std::size_t limit) {
  int c;
  while ((c = peek()) >= 0 && c <= 32) ++pos_;
  std::string token;
  while (token.size() < limit && (c = peek()) > 32) {
    token.push_back(static_cast<char>(c));
    ++pos_;
  }
  return token;
}

std::string TextInput::read_line(std::size_t capacity) {
  std::string line;
  while (line.size() < capacity && fill()) {
    const char* start = buf_.get() + pos_;
    std::size_t avail = std::min(len_ - pos_, capacity - line.size());
    // The line ends at the first CR or Ctrl-Z of the block.
    const void* cr = std::memchr(start, '\r', avail);
    std::size_t n = cr ? static_cast<const char*>(cr) - start : avail;
    const void* z = std::memchr(start, kCtrlZ, n);
    if (z) n = static_cast<const char*>(z) - start;
    line.append(start, n);
    pos_ += n;
    if (n < avail) break;  // stopped at CR or Ctrl-Z
  }
  return line;
}

void TextInput::skip_line() {
  while (fill()) {
    const char* start = buf_.get() + pos_;
    std::size_t avail = len_ - pos_;
    const void* cr = std::memchr(start, '\r', avail);
    std::size_t n = cr ? static_cast<const char*>(cr) - start : avail;
    const void* z = std::memchr(start, kCtrlZ, n);
    if (z) {
      pos_ += static_cast<const char*>(z) - start;
      return;
    }
    pos_ += n;
    if (cr) {
      ++pos_;  // the CR
      if (peek() == '\n') ++pos_;
      return;
    }
  }
}

std::string_view TextInput::read_chunk() {
  if (!fill()) return {};
  const char* start = buf_.get() + pos_;
  std::size_t avail = len_ - pos_;
  const void* z = std::memchr(start, kCtrlZ, avail);
  std::size_t n = z ? static_cast<const char*>(z) - start : avail;
  pos_ += n;
  return {start, n};
}

i32 TextInput::read_int() {
  std::string token = read_token(32);
  if (token.empty()) return 0;
  i32 value = 0;
  if (!parse_int_token(token, &value)) runtime_error_stop(rt::kInvalidNumber);
  return value;
}

double TextInput::read_real() {
  std::string token = read_token(64);
  if (token.empty()) return 0;
  double value = 0;
  if (!parse_real_token(token, &value)) runtime_error_stop(rt::kInvalidNumber);
  return value;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes an optional sign off the front of t; true when it was "-".
bool take_sign(std::string_view& t) {
  if (t.empty() || (t[0] != '+' && t[0] != '-')) return false;
  bool negative = t[0] == '-';
  t.remove_prefix(1);
  return negative;
}

}  // namespace

bool parse_int_token(std::string_view t, i32* value) {
  bool negative = take_sign(t);
  if (t.empty()) return false;
  if (t[0] == '$') {
    t.remove_prefix(1);
    if (t.empty() || t.size() > 8) return false;
    std::uint32_t v = 0;
    for (char c : t) {
      int h = hex_value(c);
      if (h < 0) return false;
      v = v << 4 | static_cast<std::uint32_t>(h);
    }
    std::int64_t s = static_cast<i32>(v);
    *value = static_cast<i32>(negative ? -s : s);
    return !(negative && s == INT32_MIN);
  }
  std::int64_t v = 0;
  for (char c : t) {
    if (!is_digit(c)) return false;
    v = v * 10 + (c - '0');
    if (v > std::int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  *value = static_cast<i32>(v);
  return true;
}

bool parse_real_token(std::string_view token, double* value) {
  std::string_view t = token;
  bool negative = take_sign(t);
  std::string_view body = t;
  std::size_t i = 0;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++int_digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exp_start = i;
    int exponent = 0;
    while (i < t.size() && is_digit(t[i])) {
      exponent = exponent * 10 + (t[i] - '0');
      if (exponent > 63) return false;
      ++i;
    }
    if (i == exp_start) return false;
  }
  if (i != t.size()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (end != body.data() + body.size()) {
    if (ec != std::errc::result_out_of_range) return false;
  }
  if (!(v <= kRealMax)) return false;  // beyond the Real range (or inf)
  *value = negative ? -v : v;
  return true;
}

}  // namespace etudes
