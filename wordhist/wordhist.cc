#include "wordhist/wordhist.h"

#include <cstring>
#include <memory>
#include <utility>

#include "common/stop.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "wordhist/chart.h"
#include "wordhist/parallel_count.h"

namespace etudes::wordhist {

namespace {

// Reads the text up to its end or its first Ctrl-Z into the blocks of the
// count. A block is filled whole before it is handed over (fewer, larger
// pieces to count), but nothing is read past a Ctrl-Z.
void count_words(TextInput& text, ParallelCount& count) {
  for (bool more = true; more;) {
    char* block = count.free_block();
    std::size_t filled = 0;
    while (filled < count.block_size()) {
      const std::size_t got = text.read_bytes(block + filled, count.block_size() - filled);
      const void* ctrl_z = std::memchr(block + filled, TextInput::kCtrlZ, got);
      if (got == 0 || ctrl_z) {
        if (ctrl_z) filled = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - block);
        more = false;
        break;
      }
      filled += got;
    }
    count.count_block(filled);
  }
}

}  // namespace

int run(Io& io) {
  int error = 0;
  std::unique_ptr<ByteSource> source = io.files.open_read(kTextFile, &error);
  if (!source) runtime_error_stop(error);
  LengthCounts counts;
  {
    ParallelCount count;
    TextInput text(std::move(source));
    count_words(text, count);
    text.close();
    counts = count.counts();
  }

  std::unique_ptr<ByteSink> sink = io.files.create(kChartFile, &error);
  if (!sink) runtime_error_stop(error);
  TextOutput chart(std::move(sink));
  write_chart(chart, counts);
  chart.close();
  return 0;
}

}  // namespace etudes::wordhist
