#include "common/screen_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/input_wait.h"
#include "common/line_editor.h"
#include "common/stop.h"

namespace etudes {

namespace {

// Redirected standard input as typed lines: each line ends in CR LF, whether
// it ended at CR, at LF or at CR LF.
class RedirectedLines : public ByteSource {
 public:
  std::size_t read(char* buf, std::size_t n) override {
    while (pending_.empty() && !ended_) fill();
    std::size_t k = std::min(n, pending_.size());
    std::memcpy(buf, pending_.data(), k);
    pending_.erase(0, k);
    return k;
  }
  bool ready() override { return !pending_.empty() || ended_ || stdin_.ready(); }

 private:
  void fill() {
    char block[4096];
    std::size_t got = stdin_.read(block, sizeof block);
    if (got == 0) {
      ended_ = true;
      return;
    }
    for (std::size_t i = 0; i < got; ++i) {
      char c = block[i];
      if (after_cr_ && c == '\n') {
        after_cr_ = false;
        continue;
      }
      after_cr_ = c == '\r';
      if (c == '\r' || c == '\n') {
        pending_.append("\r\n");
      } else {
        pending_.push_back(c);
      }
    }
  }

  FdSource stdin_{0, false};
  std::string pending_;
  bool ended_ = false;
  bool after_cr_ = false;
};

}  // namespace

std::unique_ptr<Console> make_screen_console() {
  return std::make_unique<Console>(std::make_unique<RedirectedLines>(),
                                   std::make_unique<FdSink>(1, false));
}

}  // namespace etudes
