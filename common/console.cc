#include "common/console.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "common/charset.h"
#include "common/input_wait.h"
#include "common/line_editor.h"
#include "common/stop.h"

namespace etudes {

Console::Console(std::unique_ptr<ByteSource> in, std::unique_ptr<ByteSink> out)
    : out_(std::move(out)), in_(std::move(in)) {
  in_.set_before_wait([this] { flush(); });
  in_.set_before_read([] { notify_wait_begins(WaitKind::kLine); });
}

void Console::goto_xy(int column, int row) {
  if (column == 1 && row == 1) write("\r");
}

bool Console::key_pressed() {
  flush();
  notify_wait_begins(WaitKind::kKeyPoll);
  return in_.ready();
}

void end_if_input_ended(Console& console, std::string_view message, int exit_code) {
  if (!console.in().at_end()) return;
  console.write_line();
  console.write_line(message);
  end_program(exit_code);
}

namespace {

// Standard output; code page 866 shown in the terminal's character set.
class StdoutSink : public ByteSink {
 public:
  StdoutSink()
      : fd_(1, false),
        charset_(::isatty(1) ? TerminalCharset::of_terminal() : TerminalCharset::cp866()) {}
  void write(const char* p, std::size_t n) override {
    if (charset_.raw()) return fd_.write(p, n);
    std::string text = charset_.encode({p, n});
    fd_.write(text.data(), text.size());
  }

 private:
  FdSink fd_;
  const TerminalCharset& charset_;
};

// Standard input. From a terminal (canonical mode: the terminal edits the
// line) each line end becomes CR LF and UTF-8 becomes code page 866;
// redirected bytes pass unchanged. Keys typed in a graphics window are edited
// here and delivered as whole lines ending in CR LF.
class StdinSource : public ByteSource {
 public:
  StdinSource()
      : tty_(::isatty(0)),
        echo_(::isatty(1)),
        decoder_(tty_ ? TerminalCharset::of_terminal() : TerminalCharset::cp866()) {}

  // The console that shows the echo of keys typed in a graphics window.
  void attach(Console* console) { console_ = console; }

  std::size_t read(char* buf, std::size_t n) override {
    while (pending_.empty()) {
      take_typed_ahead_keys();
      if (!pending_.empty()) break;
      if (ended_) return 0;
      std::string keys;
      if (wait_for_input(0, &keys)) {
        read_stdin();
      } else {
        take_window_keys(keys);
      }
    }
    std::size_t k = std::min(n, pending_.size());
    std::memcpy(buf, pending_.data(), k);
    pending_.erase(0, k);
    return k;
  }

  bool ready() override {
    take_typed_ahead_keys();
    if (!pending_.empty() || ended_) return true;
    pollfd p{0, POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
  }

 private:
  void read_stdin() {
    char block[4096];
    std::size_t got = read_fd(0, block, sizeof block);
    if (got == 0) {
      ended_ = true;
      return;
    }
    take_bytes(std::string_view(block, got));
  }

  // Keys typed ahead that a query of the terminal read are taken as if
  // standard input had just given them.
  void take_typed_ahead_keys() {
    if (tty_ && has_typed_ahead()) take_bytes(take_typed_ahead());
  }

  void take_bytes(std::string_view bytes) {
    if (!tty_) {
      pending_.append(bytes);
      return;
    }
    std::string text;
    decoder_.decode(bytes, &text);
    for (char c : text) {
      if (c == '\n') {
        pending_.append("\r\n");
      } else {
        pending_.push_back(c);
      }
    }
  }

  void take_window_keys(const std::string& keys) {
    std::string echo;
    for (char key : keys) {
      if (editor_.feed(key, &echo)) pending_.append(editor_.take_line()).append("\r\n");
    }
    if (echo_ && !echo.empty() && console_ != nullptr) {
      console_->write(echo);
      console_->flush();
    }
  }

  bool tty_, echo_;
  bool ended_ = false;
  std::string pending_;
  TerminalCharset::Decoder decoder_;
  LineEditor editor_;
  Console* console_ = nullptr;
};

}  // namespace

std::unique_ptr<ByteSink> make_stdout_sink() { return std::make_unique<StdoutSink>(); }

std::unique_ptr<Console> make_plain_console() {
  auto input = std::make_unique<StdinSource>();
  StdinSource* source = input.get();
  auto console = std::make_unique<Console>(std::move(input), make_stdout_sink());
  source->attach(console.get());
  return console;
}

}  // namespace etudes
