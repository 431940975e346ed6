#include "linkscan/linkscan.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "common/data_file.h"
#include "common/number_text.h"
#include "common/stop.h"
#include "linkscan/scratch_file.h"

namespace etudes::linkscan {

namespace {

constexpr std::string_view kEndMark = "<END>";
constexpr std::string_view kLinkMark = "HREF";

[[noreturn]] void refuse(Io& io, std::string_view message) {
  io.console.write_line(message);
  end_program(kExitBadInput);
}

// Line numbers of input.$$$ are counted in 64 bits, so any number of lines
// fits; the counts are as wide.
using LineNumber = std::int64_t;
using Count = std::int64_t;

// The pages as far as the scan needs them: the names, the lines of each page
// in input.$$$, and which page links to which. Pages count from 1.
class LinkChecker {
 public:
  explicit LinkChecker(Io& io) : io_(io) {}

  // First pass: input.txt -> input.$$$, recording the names and line ranges.
  void copy_pages(TextInput& in, TextOutput& copy);
  // Second pass: the link scan over input.$$$.
  void scan_pages(TextInput& copy);
  // The two results, as output.txt holds them.
  std::string counts_text() const;

 private:
  // Reads the next line into line_, upper-cased, and copies it; a line that
  // would be read past the end of the data leaves page `page` unclosed.
  void copy_line(TextInput& in, TextOutput& copy, std::size_t capacity, int page);
  void scan_line(int page, std::string_view line);
  // Indexes the names, once they are all read.
  void index_names();
  // The number of the first page named `name`, or 0.
  int page_named(std::string_view name) const;
  Count unreferenced_count() const;

  Io& io_;
  i16 page_count_ = 0;
  std::array<std::string, kMaxPages + 1> names_;
  std::array<LineNumber, kMaxPages + 1> first_line_{};  // the line after the name line
  std::array<LineNumber, kMaxPages + 1> end_line_{};    // the line with "<END>"
  std::array<std::bitset<kMaxPages + 1>, kMaxPages + 1> links_{};  // links_[from][to]
  std::unordered_map<std::string_view, int> page_numbers_;  // views of names_
  Count broken_ = 0;
  std::string line_;
};

void LinkChecker::copy_line(TextInput& in, TextOutput& copy, std::size_t capacity, int page) {
  // At the end of the data (or at a Ctrl-Z) every further line would be
  // empty and the page would never close.
  if (in.at_end()) refuse(io_, unclosed_page_message(page));
  in.read_line_into(&line_, capacity, true);
  upper_case_ascii(line_);
  copy.write_line(line_);
}

void LinkChecker::copy_pages(TextInput& in, TextOutput& copy) {
  page_count_ = in.read_int16();
  in.skip_line();
  if (page_count_ < 1 || page_count_ > kMaxPages) refuse(io_, kBadPageCount);
  LineNumber line_counter = 1;
  for (int i = 1; i <= page_count_; ++i) {
    copy_line(in, copy, kNameCapacity, i);
    ++line_counter;
    names_[i] = line_;
    first_line_[i] = line_counter;
    do {
      copy_line(in, copy, kLineCapacity, i);
      ++line_counter;
    } while (line_.find(kEndMark) == std::string::npos);
    end_line_[i] = line_counter - 1;
  }
}

void LinkChecker::scan_pages(TextInput& copy) {
  index_names();
  LineNumber lines_read = 0;
  for (int i = 1; i <= page_count_; ++i) {
    for (; lines_read < first_line_[i] - 1; ++lines_read) copy.skip_line();  // up to the name line
    for (; lines_read < end_line_[i] - 1; ++lines_read) {
      copy.read_line_into(&line_, kLineCapacity, true);
      scan_line(i, line_);
    }
  }
}

void LinkChecker::scan_line(int page, std::string_view line) {
  std::optional<std::string_view> target = link_target(line);
  if (!target) return;
  int to = page_named(*target);
  if (to == 0) {
    ++broken_;
  } else {
    links_[page][to] = true;
  }
}

void LinkChecker::index_names() {
  for (int j = 1; j <= page_count_; ++j) page_numbers_.try_emplace(names_[j], j);  // the first one wins
}

int LinkChecker::page_named(std::string_view name) const {
  auto it = page_numbers_.find(name);
  return it == page_numbers_.end() ? 0 : it->second;
}

Count LinkChecker::unreferenced_count() const {
  Count unreferenced = page_count_ - 1;  // page 1 is never counted
  for (int j = 2; j <= page_count_; ++j) {
    for (int i = 1; i <= page_count_; ++i) {
      if (links_[i][j]) {
        --unreferenced;
        break;
      }
    }
  }
  return unreferenced;
}

std::string LinkChecker::counts_text() const {
  return decimal_text(broken_) + " " + decimal_text(unreferenced_count());
}

}  // namespace

std::string unclosed_page_message(int page) {
  return "INPUT.TXT ends before page " + std::to_string(page) + " is closed by <END>!";
}

void upper_case_ascii(std::string& text) {
  // Sixteen bytes at a time: the compiler turns the lane-wise test and
  // subtraction into vector instructions where the machine has them.
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Bytes16 v;
    std::memcpy(&v, p + i, 16);
    v -= (v - 'a' < 26) & ('a' - 'A');  // a lane of a lower-case letter compares as all ones
    std::memcpy(p + i, &v, 16);
  }
  for (; i < n; ++i) {
    if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - 'a' + 'A');
  }
}

std::optional<std::string_view> link_target(std::string_view line) {
  std::size_t h = line.find(kLinkMark);
  if (h == std::string_view::npos) return std::nullopt;
  // The quote is looked for from the second character after "HREF" on.
  std::size_t open = line.find('"', h + kLinkMark.size() + 1);
  if (open == std::string_view::npos) return std::nullopt;
  std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

int run(Io& io) {
  ScratchFile scratch(io.files, kScratchFile, kInputFile);  // outlives the copy's sink and source
  LinkChecker checker(io);
  return run_data_file_program(io, {
      .read =
          [&](TextInput& in) {
            int error = 0;
            std::unique_ptr<ByteSink> sink = scratch.create(&error);
            if (!sink && error == ScratchFile::kSameAsInput) {
              io.console.write_line(kScratchIsInput);
              end_program(kExitScratchIsInput);
            }
            if (!sink) {
              io.console.write_line(kCantOpenScratch);
              end_program(kExitScratchError);
            }
            TextOutput copy(std::move(sink));
            checker.copy_pages(in, copy);
            copy.close();
          },
      .compute =
          [&] {
            {
              TextInput copy(scratch.open_read());
              checker.scan_pages(copy);
              copy.close();
            }
            scratch.remove();
          },
      .write = [&](TextOutput& out) { out.write(checker.counts_text()); },
      .output_error_code = kExitOutputError,
  });
}

}  // namespace etudes::linkscan
