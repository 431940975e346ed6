#include "wordhist/wordhist.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "common/stop.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "wordhist/chart.h"
#include "wordhist/word_count.h"

namespace etudes::wordhist {

namespace {

// Feeds the text to the counter up to its end or its first Ctrl-Z, in large
// blocks read to an aligned place (the system copies to such a place faster).
void count_words(TextInput& text, WordCounter& counter) {
  constexpr std::size_t kBlock = 1 << 18;
  std::unique_ptr<char[]> storage(new char[kBlock + 64]);
  char* block = storage.get() + (64 - reinterpret_cast<std::uintptr_t>(storage.get()) % 64) % 64;
  for (std::size_t got; (got = text.read_bytes(block, kBlock)) > 0;) {
    const void* ctrl_z = std::memchr(block, TextInput::kCtrlZ, got);
    const std::size_t n = ctrl_z ? static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - block) : got;
    counter.feed({block, n});
    if (ctrl_z) return;
  }
}

}  // namespace

int run(Io& io) {
  int error = 0;
  std::unique_ptr<ByteSource> source = io.files.open_read(kTextFile, &error);
  if (!source) runtime_error_stop(error);
  WordCounter counter;
  {
    TextInput text(std::move(source));
    count_words(text, counter);
    text.close();
  }

  std::unique_ptr<ByteSink> sink = io.files.create(kChartFile, &error);
  if (!sink) runtime_error_stop(error);
  TextOutput chart(std::move(sink));
  write_chart(chart, counter.counts());
  chart.close();
  return 0;
}

}  // namespace etudes::wordhist
