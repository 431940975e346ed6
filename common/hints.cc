/*
 * Wraps a FileSystem so that a user learns in plain words why a run failed or why its data may be
 * misread. Opened and created files come back inside HintingSource and HintingSink, which pass the
 * bytes through and report to the HintingFiles that made them. A first block goes from inspect
 * through inspect_first_block to form_hint, and a resulting hint is shown at once. A failure is
 * only stored, the latest replacing the one before, until explain_stop compares it with the stop
 * it is given.
 */
#include "common/hints.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace etudes {

namespace {

// The length of the UTF-8 character that starts with `b`, 0 for a byte that
// starts none (a continuation byte, or a byte UTF-8 never uses).
int utf8_length(unsigned char b) {
  // C0 and C1 are left out because they could only begin overlong forms, and F5 upwards because it
  // would pass U+10FFFF.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Whether `bytes` is UTF-8 with at least one multi-byte character; a
// character cut off at the end of the block counts as whole.
bool is_multibyte_utf8(std::string_view bytes) {
  bool multibyte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int length = utf8_length(b);
    if (length == 0) return false;
    // The bound on i + k lets a character cut off by the block's end pass: D0 9C D0 counts as
    // UTF-8 though the last D0 lacks its second byte. D0 9C 8C fails, since 8C starts no
    // character.
    for (int k = 1; k < length && i + k < bytes.size(); ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    multibyte = true;
    i += static_cast<std::size_t>(length);
  }
  return multibyte;
}

// A source that tells the hints about its first block and its failures.
class HintingSource : public ByteSource {
 public:
  HintingSource(std::unique_ptr<ByteSource> source, HintingFiles& hints, std::string name,
                bool inspect)
      : source_(std::move(source)), hints_(hints), name_(std::move(name)), inspect_(inspect) {}

  std::size_t read(char* buf, std::size_t n) override {
    std::size_t got;
    try {
      got = source_->read(buf, n);
    } catch (const RuntimeErrorStop& stop) {
      // Noted before the stop travels on, so that explain_stop can name the file; the rethrow
      // leaves the program's outcome as it would be without hints.
      hints_.failed("read", name_, stop.code, stop.system_error);
      throw;
    }
    // A read that brings no bytes leaves inspect_ set; the first one that does clears it, so a
    // source is inspected at most once.
    if (inspect_ && got > 0) {
      inspect_ = false;
      hints_.inspect(name_, {buf, got});
    }
    return got;
  }
  bool ready() override { return source_->ready(); }

 private:
  std::unique_ptr<ByteSource> source_;
  // Held by reference, so the HintingFiles must outlive the sources and sinks it hands out.
  HintingFiles& hints_;
  std::string name_;
  bool inspect_;
};

class HintingSink : public ByteSink {
 public:
  HintingSink(std::unique_ptr<ByteSink> sink, HintingFiles& hints, std::string name)
      : sink_(std::move(sink)), hints_(hints), name_(std::move(name)) {}

  void write(const char* p, std::size_t n) override {
    try {
      sink_->write(p, n);
    } catch (const RuntimeErrorStop& stop) {
      hints_.failed("write", name_, stop.code, stop.system_error);
      throw;
    }
  }
  void close() override {
    // Closing can fail too, since some file systems report a delayed write error only then.
    try {
      sink_->close();
    } catch (const RuntimeErrorStop& stop) {
      hints_.failed("close", name_, stop.code, stop.system_error);
      throw;
    }
  }

 private:
  std::unique_ptr<ByteSink> sink_;
  HintingFiles& hints_;
  std::string name_;
};

}  // namespace

FileForm inspect_first_block(std::string_view bytes) {
  FileForm form;
  form.utf8_bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  form.lf_only_lines = bytes.find('\n') != std::string_view::npos &&
                       bytes.find('\r') == std::string_view::npos;
  form.utf8_text = is_multibyte_utf8(bytes);
  return form;
}

std::optional<std::string> form_hint(std::string_view name, const FileForm& form,
                                     bool reads_lines) {
  std::string text(name);
  // Tested first because the mark is itself a three-byte UTF-8 character: EF BB BF, "2", CR LF
  // sets utf8_text as well, and the general UTF-8 hint would win without naming the mark.
  if (form.utf8_bom) {
    return text + ": starts with a UTF-8 byte-order mark; this program reads code page 866 "
                  "text (remove it with unix2dos -r, convert with iconv -f UTF-8 -t CP866)";
  }
  if (form.utf8_text && form.lf_only_lines && reads_lines) {
    return text + ": holds UTF-8 text with LF line ends; this program reads code page 866 "
                  "with CR LF (convert with iconv -f UTF-8 -t CP866 and unix2dos)";
  }
  if (form.utf8_text) {
    return text + ": holds UTF-8 text; this program reads code page 866 "
                  "(convert with iconv -f UTF-8 -t CP866)";
  }
  if (form.lf_only_lines && reads_lines) {
    return text + ": lines end with LF only; this program reads lines up to CR LF "
                  "(convert with unix2dos)";
  }
  return std::nullopt;
}

HintingFiles::HintingFiles(FileSystem& files, std::string_view program, bool reads_lines,
                           void (*write_hint)(std::string_view line))
    : files_(files), program_(program), reads_lines_(reads_lines), write_hint_(write_hint) {}

std::unique_ptr<ByteSource> HintingFiles::open_read(std::string_view name, int* error) {
  std::unique_ptr<ByteSource> source = files_.open_read(name, error);
  if (!source) {
    // errno is read before another call can change it; for a directory DiskFiles has set it to
    // EISDIR itself.
    failed("open", name, *error, errno);
    return nullptr;
  }
  // A success forgets the older failure, so that a later stop with the same code is not blamed on
  // it.
  last_failure_.reset();
  bool inspect = created_.count(name) == 0;  // a file of the program's own is no data file
  return std::make_unique<HintingSource>(std::move(source), *this, std::string(name), inspect);
}

std::unique_ptr<ByteSink> HintingFiles::create(std::string_view name, int* error) {
  std::unique_ptr<ByteSink> sink = files_.create(name, error);
  if (!sink) {
    failed("create", name, *error, errno);
    return nullptr;
  }
  last_failure_.reset();
  // Remembered by name, so that reading the file back in the same run gives no hint about its
  // form.
  created_.emplace(name);
  return std::make_unique<HintingSink>(std::move(sink), *this, std::string(name));
}

int HintingFiles::remove(std::string_view name) {
  int error = files_.remove(name);
  if (error != 0) {
    failed("delete", name, error, errno);
  } else {
    last_failure_.reset();
  }
  return error;
}

void HintingFiles::explain_stop(const RuntimeErrorStop& stop) {
  // The codes must match, or a failed open that the program coped with would be blamed for a later
  // stop of another kind.
  if (last_failure_ && last_failure_->code == stop.code) return hint(last_failure_->what);
  // Every file goes through here, so a failed read or write that no file
  // operation reported was the console's.
  if (stop.system_error == 0) return;
  const char* what = stop.code == rt::kDiskRead    ? "cannot read standard input: "
                     : stop.code == rt::kDiskWrite ? "cannot write standard output: "
                                                   : nullptr;
  if (what != nullptr) hint(std::string(what) + std::strerror(stop.system_error));
}

void HintingFiles::inspect(std::string_view name, std::string_view first_block) {
  if (auto text = form_hint(name, inspect_first_block(first_block), reads_lines_)) hint(*text);
}

void HintingFiles::failed(std::string_view operation, std::string_view name, int code,
                          int system_error) {
  std::string what = "cannot ";
  what.append(operation).append(" ").append(name);
  if (system_error != 0) what.append(": ").append(std::strerror(system_error));
  last_failure_ = Failure{std::move(what), code};
}

void HintingFiles::hint(std::string_view text) {
  std::string line = program_ + ": ";
  line.append(text);
  write_hint_(line);
}

void write_hint_to_stderr(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t n = ::write(2, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a hint that cannot be shown is dropped
    // write may take only part of the line; the next round sends the rest.
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace etudes
