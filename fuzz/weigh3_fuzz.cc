// weigh3 over any typed input: for a load of 3 or more, the weights named
// are distinct powers of 3 in increasing order, and the right pan minus the
// left pan weighs the load (checked here); a smaller load ends with code 1,
// a bad token with 106.
#include <cstdlib>
#include <sstream>

#include "common/cp866.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "testkit/memory_io.h"
#include "weigh3/weigh3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string typed(bytes(data, size));
  Outcome o = run_twice(etudes::weigh3::run, typed, {});
  expect_exit_code(o, {0, 1}, {106});
  if (o.exit_code == 106) return 0;

  etudes::TextInput in(std::make_unique<etudes::MemorySource>(typed));
  const etudes::i16 load = in.read_int16();
  const std::string prompt = "\r\nВведите вес груза:";
  std::string console = etudes::cp866::to_utf8(o.console);
  if (console.compare(0, prompt.size(), prompt) != 0) fail("no prompt", o);
  if (load < 3) {
    if (o.exit_code != 1 || console != prompt) fail("a load below 3 was not refused", o);
    return 0;
  }
  std::istringstream lines(console.substr(prompt.size()));
  const std::string right = " грамм положить на правую чашу\r";
  const std::string left = " грамм положить на  левую чашу\r";
  long balance = 0, previous = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string start = "Гирю в ";
    if (line.compare(0, start.size(), start) != 0) fail("a line that names no weight", o);
    char* end = nullptr;
    long weight = std::strtol(line.c_str() + start.size(), &end, 10);
    std::string pan(end);
    long power = 1;
    while (power < weight) power *= 3;
    if (power != weight || weight <= previous) fail("a weight that is no new power of 3", o);
    previous = weight;
    if (pan == right) {
      balance += weight;
    } else if (pan == left) {
      balance -= weight;
    } else {
      fail("a line that names no pan", o);
    }
  }
  if (balance != load) fail("the pans do not balance the load", o);
  return 0;
}
