// longmul over any typed input: two lines of digits whose lengths fit give
// their exact product (checked against a plain multiplication here); other
// lines are refused with the program's codes.
#include <algorithm>
#include <vector>

#include "common/cp866.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "longmul/longmul.h"
#include "testkit/memory_io.h"

namespace {

bool digits_only(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The product of two digit strings, without leading zeros ("0" for zero).
std::string product(const std::string& a, const std::string& b) {
  std::vector<int> sum(a.size() + b.size() + 1, 0);  // units first
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      sum[i + j] += (a[a.size() - 1 - i] - '0') * (b[b.size() - 1 - j] - '0');
    }
  }
  for (std::size_t k = 0; k + 1 < sum.size(); ++k) {
    sum[k + 1] += sum[k] / 10;
    sum[k] %= 10;
  }
  std::string text;
  for (std::size_t k = sum.size(); k-- > 0;) {
    if (text.empty() && sum[k] == 0) continue;
    text.push_back(static_cast<char>('0' + sum[k]));
  }
  return text.empty() ? "0" : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string typed(bytes(data, size));
  Outcome o = run_twice(etudes::longmul::run, typed, {});
  expect_exit_code(o, {0, etudes::longmul::kExitTooLong, etudes::longmul::kExitNotDigits}, {});

  etudes::TextInput lines(std::make_unique<etudes::MemorySource>(typed));
  std::string first = lines.read_whole_line(255);
  std::string second = lines.read_whole_line(255);
  const bool good = digits_only(first) && digits_only(second) && first.size() + second.size() <= 100;
  if (good != (o.exit_code == 0)) fail("good numbers refused, or bad ones multiplied", o);
  if (good) {
    const std::string expected = "Строка 1:\r\nСтрока 2:\r\nРезультат:\r\n" + product(first, second);
    if (etudes::cp866::to_utf8(o.console) != expected) fail("a wrong product", o);
  }
  return 0;
}
