/*
 * Turns a byte source read in blocks into tokens, lines and raw runs of bytes. Readers other than
 * read_bytes go through fill(), which holds one block and marks in stop_ where its readable part
 * ends; they move pos_ up to stop_ and then call fill() again. The number readers copy a token
 * into a local array and pass it to the parse functions, which know nothing of the buffer, and a
 * refused token becomes a run-time error stop.
 */
#include "common/text_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/real.h"
#include "common/stop.h"

namespace etudes {

TextInput::TextInput(std::unique_ptr<ByteSource> source)
    : owned_(std::move(source)), source_(owned_.get()), buf_(new char[kBlock]) {}

// The caller keeps ownership: owned_ stays null, so the source must live until close() or the last
// read.
TextInput::TextInput(ByteSource* source) : source_(source), buf_(new char[kBlock]) {}

bool TextInput::fill() {
  if (pos_ < stop_) return true;
  // pos_ is left where it is, which makes the end permanent: later calls come back to the same
  // Ctrl-Z, or find ended_ set, and never ask the source again.
  if (stop_ < len_ || ended_ || source_ == nullptr) return false;  // at a Ctrl-Z or the end
  if (before_wait_ && !source_->ready()) before_wait_();
  std::size_t got = source_->read(buf_.get(), kBlock);
  pos_ = 0;
  len_ = got;
  const void* z = std::memchr(buf_.get(), kCtrlZ, got);
  stop_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - buf_.get()) : got;
  if (got == 0) ended_ = true;
  // False also when a block starts with Ctrl-Z: for Ctrl-Z, space, 6 the result is stop_ 0 and
  // len_ 3, so the next call returns early.
  return stop_ != 0;
}

bool TextInput::at_end() { return peek() < 0; }

bool TextInput::ready() {
  // Compares with len_, not stop_: at a Ctrl-Z pos_ equals stop_ but is below len_, and a read
  // there returns at once.
  return pos_ < len_ || ended_ || source_ == nullptr || source_->ready();
}

void TextInput::close() {
  owned_.reset();
  source_ = nullptr;
  pos_ = len_ = stop_ = 0;
  ended_ = true;
}

std::size_t TextInput::read_token(char* token, std::size_t limit) {
  while (fill()) {  // skip bytes of code 32 or less
    while (pos_ < stop_ && static_cast<unsigned char>(buf_[pos_]) <= 32) ++pos_;
    if (pos_ < stop_) break;
  }
  std::size_t n = 0;
  while (n < limit && fill()) {
    while (n < limit && pos_ < stop_ && static_cast<unsigned char>(buf_[pos_]) > 32) {
      token[n++] = buf_[pos_++];
    }
    // Bytes left over mean a separator or the limit ended the token, and they stay unread. With
    // none left the token may continue in the next block.
    if (pos_ < stop_) break;
  }
  return n;
}

std::string TextInput::read_line(std::size_t capacity) {
  std::string line;
  read_line_into(&line, capacity, false);
  return line;
}

void TextInput::read_line_into(std::string* line, std::size_t capacity, bool skip_rest) {
  begin_read();
  line->clear();
  while (fill()) {
    const char* start = buf_.get() + pos_;
    std::size_t avail = stop_ - pos_;
    const void* cr = std::memchr(start, '\r', avail);
    std::size_t n = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : avail;
    // keep never exceeds the room left, so the subtraction cannot wrap below zero on later blocks.
    // With capacity 3 and "abcdefgh", n is 8 and keep is 3, and the next read starts at d.
    std::size_t keep = std::min(n, capacity - line->size());
    line->append(start, keep);
    if (!skip_rest && keep < n) {
      pos_ += keep;  // the rest of a long line stays unread
      return;
    }
    pos_ += n;
    if (cr) {
      if (skip_rest) {
        ++pos_;  // the CR, and one LF right after it
        // peek() loads the next block when the CR was the last byte of this one, so a CR LF split
        // over two blocks is still one line end.
        if (peek() == '\n') ++pos_;
      }
      return;
    }
  }
}

void TextInput::skip_line() {
  begin_read();
  while (fill()) {
    const char* start = buf_.get() + pos_;
    std::size_t avail = stop_ - pos_;
    const void* cr = std::memchr(start, '\r', avail);
    if (!cr) {
      pos_ = stop_;
      continue;
    }
    pos_ += static_cast<std::size_t>(static_cast<const char*>(cr) - start) + 1;
    if (peek() == '\n') ++pos_;
    return;
  }
}

std::string_view TextInput::read_chunk() {
  if (!fill()) return {};
  const char* start = buf_.get() + pos_;
  std::size_t n = stop_ - pos_;
  // The view points into buf_, so the caller must finish with it before the next read refills the
  // block.
  pos_ = stop_;
  return {start, n};
}

// Call with n above 0, because a source read that returns 0 bytes sets ended_ for good.
std::size_t TextInput::read_bytes(char* buf, std::size_t n) {
  if (pos_ < stop_) {
    std::size_t k = std::min(n, stop_ - pos_);
    std::memcpy(buf, buf_.get() + pos_, k);
    pos_ += k;
    return k;
  }
  if (stop_ < len_ || ended_ || source_ == nullptr) return 0;  // at a Ctrl-Z or the end
  std::size_t got = source_->read(buf, n);
  if (got == 0) ended_ = true;
  return got;
}

i32 TextInput::read_int() {
  begin_read();
  char token[32];
  std::size_t n = read_token(token, sizeof token);
  if (n == 0) return 0;
  i32 value = 0;
  if (!parse_int_token({token, n}, &value)) runtime_error_stop(rt::kInvalidNumber);
  return value;
}

double TextInput::read_real() {
  begin_read();
  char token[64];
  std::size_t n = read_token(token, sizeof token);
  if (n == 0) return 0;
  double value = 0;
  if (!parse_real_token({token, n}, &value)) runtime_error_stop(rt::kInvalidNumber);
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
// The nearest double to a checked decimal text (digits, a point, an
// exponent). A value beyond a double's range, too large or too small, reads
// as 0: the value std::from_chars leaves, and below the Real range anyway.
double decimal_value(std::string_view decimal) {
  // strtod needs a terminating NUL, which a string_view does not promise.
  const std::string text(decimal);
  // strtod does not reset errno on success, so an old ERANGE would be mistaken for a new one.
  errno = 0;
  const double v = std::strtod(text.c_str(), nullptr);
  return errno == ERANGE ? 0.0 : v;
}

// Takes one sign at most: "+-1" leaves "-1", which the digit checks then refuse.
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
    // The eight digits are a 32-bit pattern, so $FFFFFFFF is -1. The 64-bit s lets the lowest
    // value be negated without overflow.
    std::int64_t s = static_cast<i32>(v);
    *value = static_cast<i32>(negative ? -s : s);
    // -$80000000 would be 2147483648, one too many for an i32, so it is refused.
    return !(negative && s == INT32_MIN);
  }
  std::int64_t v = 0;
  for (char c : t) {
    if (!is_digit(c)) return false;
    v = v * 10 + (c - '0');
    // Lets 2147483648 through because a minus sign makes it valid; the check below refuses it
    // without one. Testing after each digit keeps v far inside 64 bits.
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
  // The range checks work on the magnitude; the sign is put back at the end.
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
      // The limit ignores the exponent's sign: 1e-63 passes and 1e-64 is refused. It also keeps a
      // long exponent from overflowing the int.
      if (exponent > 63) return false;
      ++i;
    }
    if (i == exp_start) return false;
  }
  if (i != t.size()) return false;
  double v = decimal_value(body);
  if (!(v <= kRealMax)) return false;  // beyond the Real range (or inf)
  if (v < kRealMin) v = 0;             // below it: the Real holds 0
  *value = negative ? -v : v;
  return true;
}

}  // namespace etudes
