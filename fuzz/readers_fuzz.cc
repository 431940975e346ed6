// The shared reading rules against a small model of them. The input is a
// script of reads (integer, 16-bit integer, real, line, rest of line, whole
// line, raw chunk, end test) followed by the bytes read; the bytes come from a
// source that hands them out in short pieces of fuzzed sizes, so every rule
// meets the refill of its buffer anywhere. Each read must consume and return
// what the model says; a number that the model finds valid must be read, and
// one it finds invalid must stop the run with error 106.
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/real.h"
#include "common/stop.h"
#include "common/text_input.h"
#include "fuzz/harness.h"

namespace {

using etudes::i32;
using etudes::fuzz::fail;

// Hands out the bytes in pieces of the given sizes, in turn.
class PieceSource : public etudes::ByteSource {
 public:
  PieceSource(std::string bytes, std::vector<std::size_t> pieces)
      : bytes_(std::move(bytes)), pieces_(std::move(pieces)) {}
  std::size_t read(char* buf, std::size_t n) override {
    std::size_t piece = pieces_.empty() ? n : pieces_[turn_++ % pieces_.size()];
    std::size_t k = std::min({n, piece, bytes_.size() - pos_});
    bytes_.copy(buf, k, pos_);
    pos_ += k;
    return k;
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> pieces_;
  std::size_t pos_ = 0, turn_ = 0;
};

// The reading rules over the whole text at once: readable are the bytes
// before the first Ctrl-Z.
class Model {
 public:
  explicit Model(std::string_view text) : text_(text.substr(0, text.find('\x1a'))) {}

  std::string token(std::size_t limit) {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= 32) ++pos_;
    std::size_t start = pos_;
    while (pos_ < text_.size() && pos_ - start < limit && static_cast<unsigned char>(text_[pos_]) > 32) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  std::string line(std::size_t capacity) {
    std::size_t n = line_length();
    std::size_t keep = std::min(n, capacity);
    std::string line(text_.substr(pos_, keep));
    pos_ += keep;
    return line;
  }
  void skip_line() {
    std::size_t cr = text_.find('\r', pos_);
    if (cr == std::string_view::npos) {
      pos_ = text_.size();
      return;
    }
    pos_ = cr + 1;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  std::string whole_line(std::size_t capacity) {
    std::string line(text_.substr(pos_, std::min(line_length(), capacity)));
    skip_line();
    return line;
  }
  std::string_view rest() const { return text_.substr(pos_); }
  void advance(std::size_t n) { pos_ += n; }
  bool at_end() const { return pos_ == text_.size(); }

 private:
  std::size_t line_length() const {
    std::size_t cr = text_.find('\r', pos_);
    return (cr == std::string_view::npos ? text_.size() : cr) - pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool all_digits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whether a decimal integer token is valid and its value; nullopt for the
// hexadecimal form, which the model leaves to the reader.
std::optional<std::optional<i32>> model_int(std::string_view t) {
  std::string_view digits = t;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (!digits.empty() && digits[0] == '$') return std::nullopt;
  if (!all_digits(digits)) return std::optional<i32>{};
  errno = 0;
  long long v = std::strtoll(std::string(t).c_str(), nullptr, 10);
  if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN) return std::optional<i32>{};
  return std::optional<i32>{static_cast<i32>(v)};
}

// Whether a real token has the form of a number: sign, digits with an
// optional fraction (at least one digit), an exponent of at most 63.
bool real_form(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == start || std::strtol(std::string(t.substr(start, i - start)).c_str(), nullptr, 10) > 63) {
      return false;
    }
  }
  return i == t.size();
}

bool close_enough(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= 1e-15 * std::fmax(std::fabs(a), std::fabs(b)) || std::fabs(a - b) < 1e-300;
}

// Runs `read`, which must stop with error 106 exactly when `valid` is false.
template <typename Read>
bool read_number(Read read, bool valid) {
  try {
    read();
  } catch (const etudes::RuntimeErrorStop& stop) {
    if (stop.code != etudes::rt::kInvalidNumber) fail("a number read stopped with another error than 106");
    if (valid) fail("a valid number stopped the run with 106");
    return false;
  }
  if (!valid) fail("an invalid number was read without the 106 stop");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  std::vector<std::uint8_t> script = fdp.ConsumeBytes<std::uint8_t>(fdp.ConsumeIntegralInRange<int>(0, 24));
  std::vector<std::size_t> pieces;
  for (int n = fdp.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) {
    pieces.push_back(fdp.ConsumeIntegralInRange<std::size_t>(1, 9));
  }
  std::string text = fdp.ConsumeRemainingBytesAsString();

  etudes::TextInput input(std::make_unique<PieceSource>(text, pieces));
  Model model(text);
  for (std::uint8_t op : script) {
    std::size_t capacity = op >> 3;  // 0 to 31
    switch (op & 7) {
      case 0: {
        std::string token = model.token(32);
        auto expected = model_int(token);
        i32 got = 0;
        bool valid = token.empty() || !expected || expected->has_value();
        if (!expected) {  // hexadecimal: take the reader's verdict
          try {
            got = input.read_int();
          } catch (const etudes::RuntimeErrorStop& stop) {
            if (stop.code != etudes::rt::kInvalidNumber) fail("a hexadecimal read stopped with another error");
            return 0;
          }
          i32 again = 0;
          if (!etudes::parse_int_token(token, &again) || again != got) fail("the token was not the one read");
          break;
        }
        if (!read_number([&] { got = input.read_int(); }, valid)) return 0;
        i32 want = token.empty() ? 0 : **expected;
        if (got != want) fail("an integer read gave another value");
        break;
      }
      case 1: {
        std::string token = model.token(32);
        auto expected = model_int(token);
        if (!expected) {
          try {
            input.read_int16();
          } catch (const etudes::RuntimeErrorStop&) {
            return 0;
          }
          break;
        }
        bool valid = token.empty() || expected->has_value();
        etudes::i16 got = 0;
        if (!read_number([&] { got = input.read_int16(); }, valid)) return 0;
        etudes::i16 want = token.empty() ? 0 : etudes::wrap16(**expected);
        if (got != want) fail("a 16-bit read kept other bits than the low 16");
        break;
      }
      case 2: {
        std::string token = model.token(64);
        double expected = token.empty() ? 0 : std::strtod(token.c_str(), nullptr);
        bool valid = token.empty() || (real_form(token) && std::fabs(expected) <= etudes::kRealMax);
        if (std::fabs(expected) < etudes::kRealMin) expected = 0;  // the Real holds no smaller value
        double got = 0;
        if (!read_number([&] { got = input.read_real(); }, valid)) return 0;
        if (!close_enough(got, expected)) fail("a real read gave another value");
        break;
      }
      case 3:
        if (input.read_line(capacity) != model.line(capacity)) fail("a line read gave other bytes");
        break;
      case 4:
        input.skip_line();
        model.skip_line();
        break;
      case 5:
        if (input.read_whole_line(capacity) != model.whole_line(capacity)) fail("a whole line read gave other bytes");
        break;
      case 6: {
        std::string_view chunk = input.read_chunk();
        if (chunk.empty() != model.at_end()) fail("a chunk read disagrees about the end of the data");
        if (model.rest().substr(0, chunk.size()) != chunk) fail("a chunk read gave other bytes");
        model.advance(chunk.size());
        break;
      }
      default:
        if (input.at_end() != model.at_end()) fail("the end test disagrees");
        break;
    }
  }
  // Whatever is left reads the same.
  std::string rest;
  for (std::string_view chunk = input.read_chunk(); !chunk.empty(); chunk = input.read_chunk()) rest.append(chunk);
  if (rest != model.rest()) fail("the bytes left unread differ");
  return 0;
}
