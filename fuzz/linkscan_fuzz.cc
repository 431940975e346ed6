// linkscan over any input.txt, against a plain model of the link rules that
// works on the lines in memory: the same counts, the same refusals (a page
// count outside 1 to 100, input that ends before a page is closed), error
// 106 for a bad page count; the page copy input.$$$ is gone after every run,
// and output.txt is written whole or not at all.
#include <vector>

#include "common/stop.h"
#include "common/text_input.h"
#include "fuzz/harness.h"
#include "linkscan/linkscan.h"
#include "testkit/memory_io.h"

namespace {

using etudes::fuzz::Expected;

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The link text of a line: from the second character after the first
// "HREF", the text between the next two double quotes; none without both.
bool link_of(const std::string& line, std::string* target) {
  std::size_t h = line.find("HREF");
  if (h == std::string::npos || h + 5 > line.size()) return false;
  std::size_t open = line.find('"', h + 5);
  if (open == std::string::npos) return false;
  std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return false;
  *target = line.substr(open + 1, close - open - 1);
  return true;
}

Expected model(const std::string& text) {
  etudes::TextInput in(std::make_unique<etudes::MemorySource>(text));
  etudes::i16 n = 0;
  try {
    n = in.read_int16();
  } catch (const etudes::RuntimeErrorStop& stop) {
    return {stop.code, {}};
  }
  in.skip_line();
  if (n < 1 || n > 100) return {etudes::linkscan::kExitBadInput, {}};
  std::vector<std::string> names(n + 1);
  std::vector<std::vector<std::string>> scanned(n + 1);  // each page's lines before its end line
  for (int i = 1; i <= n; ++i) {
    if (in.at_end()) return {etudes::linkscan::kExitBadInput, {}};
    names[i] = upper(in.read_whole_line(32));
    for (;;) {
      if (in.at_end()) return {etudes::linkscan::kExitBadInput, {}};
      std::string line = upper(in.read_whole_line(255));
      if (line.find("<END>") != std::string::npos) break;
      scanned[i].push_back(line);
    }
  }
  long broken = 0;
  std::vector<bool> linked(n + 1, false);
  for (int i = 1; i <= n; ++i) {
    for (const std::string& line : scanned[i]) {
      std::string target;
      if (!link_of(line, &target)) continue;
      int j = 1;
      while (j <= n && names[j] != target) ++j;
      if (j > n) {
        ++broken;
      } else {
        linked[j] = true;
      }
    }
  }
  long unreferenced = 0;
  for (int j = 2; j <= n; ++j) unreferenced += linked[j] ? 0 : 1;
  return {0, std::to_string(broken) + " " + std::to_string(unreferenced)};
}

// The program reading both files in blocks of a few bytes, so that lines
// meet the block ends everywhere.
int run_in_small_blocks(etudes::Io& io) { return etudes::linkscan::run_in_blocks(io, 7); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace etudes::fuzz;
  std::string text(bytes(data, size));
  const Expected expected = model(text);
  check_data_file_run(etudes::linkscan::run, text, {0, etudes::linkscan::kExitBadInput}, expected, "the link rules");
  check_data_file_run(run_in_small_blocks, text, {0, etudes::linkscan::kExitBadInput}, expected,
                      "the link rules, in small blocks");
  return 0;
}
