#include "linkscan/linkscan.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>

#include "common/data_file.h"
#include "common/number_text.h"
#include "common/stop.h"
#include "linkscan/helper_thread.h"
#include "linkscan/href_lines.h"
#include "linkscan/line_blocks.h"
#include "linkscan/page_names.h"
#include "linkscan/scratch_file.h"

namespace etudes::linkscan {

namespace {

constexpr std::string_view kEndMark = "<END>";
constexpr std::string_view kLinkMark = "HREF";

[[noreturn]] void refuse(Io& io, std::string_view message) {
  io.console.write_line(message);
  end_program(kExitBadInput);
}

// The copy of the pages: lines of input.txt, each cut to its capacity and
// upper-cased, written to input.$$$ with CR LF. A line that needs no change
// is already in place in the output block from the marking pass; only lines
// after a cut or an added LF are moved. The output blocks are two, taken in
// turn: the one filled last is written by the helper while the next block of
// input.txt is read and marked into the other.
class PageCopy {
 public:
  // The blocks are left uncleared (new char[], not a cleared array), so that
  // room a run never touches takes no memory.
  PageCopy(TextInput& in, TextOutput& copy, std::size_t block)
      : copy_(copy),
        block_(block),
        out_{std::unique_ptr<char[]>(new char[LineBlocks::upper_room(block)])},
        lines_(in, "<E", out(), [this] { pass_on(); }, block) {}

  // Copies the next line; false at the end of the data, where there is none.
  bool copy_line(std::size_t capacity) {
    Line line;
    if (!lines_.next(capacity, &line)) return false;
    char* to = out();
    last_ = {out_len_, line.kept};
    if (out_len_ != line.begin) upper_copy(to + out_len_, lines_.data() + line.begin, line.kept);
    to[out_len_ + line.kept] = '\r';
    to[out_len_ + line.kept + 1] = '\n';
    out_len_ += line.kept + 2;
    last_begin_ = line.begin;
    return true;
  }
  // Copies in one go the page lines before the next line that may hold
  // "<END>", as far as they are plain and already in place in the output
  // block; returns how many (none of them holds the end mark).
  std::size_t copy_plain_lines() {
    if (out_len_ != lines_.position()) return 0;
    const std::size_t before_lead = lines_.lines_before(lines_.whole_lines(), lines_.lead_from(lines_.position()));
    const std::size_t n = lines_.plain_lines(before_lead, kLineCapacity);
    lines_.pass_lines(n);
    out_len_ = lines_.position();
    return n;
  }
  // The place in input.$$$ where the next line goes.
  std::uint64_t offset() const { return passed_ + out_len_; }
  // The last line copied, as written.
  std::string_view last_line() const { return {out_[current_].get() + last_.begin, last_.kept}; }
  // Whether the last line copied contains "<END>".
  bool last_has_end_mark() {
    const std::size_t end = last_begin_ + last_.kept;
    for (std::size_t at = lines_.lead_from(last_begin_); at + kEndMark.size() <= end;
         at = lines_.lead_from(at + 1)) {
      if (last_line().substr(at - last_begin_, kEndMark.size()) == kEndMark) return true;
    }
    return false;
  }
  // Waits for the writes handed to the helper; raises a failed one.
  void finish_writes() { writer_.finish(); }
  // Passes the last lines on to input.$$$, once the helper is done.
  void pass_on_last() {
    writer_.finish();
    copy_.write({out(), out_len_});
    passed_ += out_len_;
    out_len_ = 0;
  }

 private:
  char* out() const { return out_[current_].get(); }
  // Before each block: hands the lines copied so far to the helper and
  // turns to the other output block.
  void pass_on() {
    if (out_len_ == 0) return;
    writer_.submit([&copy = copy_, bytes = std::string_view(out(), out_len_)] { copy.write(bytes); });
    passed_ += out_len_;
    out_len_ = 0;
    current_ ^= 1;
    if (!out_[current_]) out_[current_] = std::unique_ptr<char[]>(new char[LineBlocks::upper_room(block_)]);
    lines_.set_upper(out());
  }

  TextOutput& copy_;
  const std::size_t block_;
  std::unique_ptr<char[]> out_[2];  // the second one made when the first is passed on
  int current_ = 0;
  std::size_t out_len_ = 0;
  std::uint64_t passed_ = 0;    // bytes passed on to input.$$$
  Line last_;                   // in the current output block
  std::size_t last_begin_ = 0;  // in the input block
  HelperThread writer_;         // joined before the output blocks go
  LineBlocks lines_;
};

// A place in input.$$$, counted in bytes from its start; the counts are as
// wide.
using Offset = std::uint64_t;
using Count = std::int64_t;

// The pages as far as the scan needs them: the names, the lines of each page
// in input.$$$, and which page links to which. Pages count from 1.
class LinkChecker {
 public:
  LinkChecker(Io& io, std::size_t block) : io_(io), block_(block) {}

  // First pass: input.txt -> input.$$$, recording the names and line ranges.
  void copy_pages(TextInput& in, TextOutput& copy);
  // Second pass: the link scan over input.$$$.
  void scan_pages(TextInput& copy);
  // The two results, as output.txt holds them.
  std::string counts_text() const;

 private:
  // Copies the next line; a line that would be read past the end of the
  // data leaves page `page` unclosed.
  void copy_line(PageCopy& pages, std::size_t capacity, int page);
  // Counts a link of page `page` to `target`.
  void count_link(int page, std::string_view target);
  // Indexes the names, once they are all read.
  void index_names();
  // The number of the first page named `name`, or 0.
  int page_named(std::string_view name) const;
  Count unreferenced_count() const;

  Io& io_;
  const std::size_t block_;
  i16 page_count_ = 0;
  std::array<std::string, kMaxPages + 1> names_;
  // A page's lines as a range of input.$$$: the start of the line after its
  // name line, and the start of its end line (the line with "<END>").
  std::array<Offset, kMaxPages + 1> first_line_{};
  std::array<Offset, kMaxPages + 1> end_line_{};
  std::array<std::bitset<kMaxPages + 1>, kMaxPages + 1> links_{};  // links_[from][to]
  PageNames page_numbers_;  // views of names_
  Count broken_ = 0;
};

void LinkChecker::copy_line(PageCopy& pages, std::size_t capacity, int page) {
  // At the end of the data (or at a Ctrl-Z) every further line would be
  // empty and the page would never close.
  if (pages.copy_line(capacity)) return;
  pages.finish_writes();  // a write that failed before ends the run first
  refuse(io_, unclosed_page_message(page));
}

void LinkChecker::copy_pages(TextInput& in, TextOutput& copy) {
  page_count_ = in.read_int16();
  in.skip_line();
  if (page_count_ < 1 || page_count_ > kMaxPages) refuse(io_, kBadPageCount);
  PageCopy pages(in, copy, block_);
  try {
    for (int i = 1; i <= page_count_; ++i) {
      copy_line(pages, kNameCapacity, i);
      names_[i] = pages.last_line();
      first_line_[i] = pages.offset();
      Offset line_start;
      do {
        pages.copy_plain_lines();
        line_start = pages.offset();
        copy_line(pages, kLineCapacity, i);
      } while (!pages.last_has_end_mark());
      end_line_[i] = line_start;
    }
  } catch (...) {
    // Any stop here (a read that failed, memory refused) came after the
    // writes handed on: one of them that failed ends the run instead.
    pages.finish_writes();
    throw;
  }
  pages.pass_on_last();
}

void LinkChecker::scan_pages(TextInput& copy) {
  index_names();
  // The lines between the ranges (name lines and end lines) are read and
  // passed over; a line in a range without "HREF" has no link.
  HrefLines lines(copy, block_);
  for (int i = 1; i <= page_count_; ++i) {
    lines.set_range(first_line_[i], end_line_[i]);
    HrefLine line;
    while (lines.next(&line)) {
      if (line.link) count_link(i, *line.link);
    }
  }
}

void LinkChecker::count_link(int page, std::string_view target) {
  int to_page = page_named(target);
  if (to_page == 0) {
    ++broken_;
  } else {
    links_[page][to_page] = true;
  }
}

void LinkChecker::index_names() {
  for (int j = 1; j <= page_count_; ++j) page_numbers_.add(names_[j], j);  // the first one wins
}

int LinkChecker::page_named(std::string_view name) const {
  return page_numbers_.find(name);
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

std::optional<std::string_view> link_target(std::string_view line) {
  std::size_t h = line.find(kLinkMark);
  if (h == std::string_view::npos) return std::nullopt;
  return link_at(line, h);
}

namespace {

// The place of the first double quote at or after `from`, or the line's
// length. Link texts are short: a plain loop beats a library search here.
std::size_t quote_from(std::string_view line, std::size_t from) {
  while (from < line.size() && line[from] != '"') ++from;
  return from;
}

}  // namespace

std::optional<std::string_view> link_at(std::string_view line, std::size_t h) {
  // The quote is looked for from the second character after "HREF" on.
  const std::size_t open = quote_from(line, h + kLinkMark.size() + 1);
  if (open >= line.size()) return std::nullopt;
  const std::size_t close = quote_from(line, open + 1);
  if (close >= line.size()) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

int run(Io& io) { return run_in_blocks(io, LineBlocks::kDefaultBlock); }

int run_in_blocks(Io& io, std::size_t block) {
  ScratchFile scratch(io.files, kScratchFile, kInputFile);  // outlives the copy's sink and source
  LinkChecker checker(io, block);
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
