// linkscan: the broken links and the unreferenced pages of a set of pages.
// Reads N named pages from input.txt, copies them upper-cased through the
// scratch file input.$$$ (page text is held in memory a few blocks at a
// time, whatever its size), scans the first "HREF" of every page line there, and
// writes to output.txt
// the number of links that name no page, one blank, and the number of pages 2
// to N that no page links to, without a line end.
//
// input.txt: N (the rest of its line skipped), then per page a name line (the
// first 32 characters kept) and page lines (the first 255 kept) up to and
// including the first one that contains "<END>". Only ASCII letters are
// upper-cased, so names, links and the marks match regardless of their case.
//
// A link is the text between the first two double quotes found from the
// second character after "HREF" on (the character right after "HREF" is
// passed over, so a quote there is missed); a line without both quotes has no
// link. The end line of a page is never scanned.
//
// Exit codes: 1 input.txt cannot be opened, 2 input.$$$ cannot be created,
// 3 output.txt cannot be created, kExitBadInput for a page count outside 1 to
// 100 or an input that ends before every page is closed, kExitScratchIsInput
// when input.$$$ is input.txt itself. input.$$$ is deleted before output.txt
// is created and is gone after every run that created it, however the run
// ends; runs in one directory take turns (scratch_file.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/int16.h"
#include "common/program.h"

namespace etudes::linkscan {

constexpr i16 kMaxPages = 100;
constexpr std::size_t kNameCapacity = 32;
constexpr std::size_t kLineCapacity = 255;

constexpr std::string_view kScratchFile = "input.$$$";
constexpr std::string_view kCantOpenScratch = "Can't open INPUT.$$$ to write data!";
constexpr int kExitScratchError = 2;
constexpr int kExitOutputError = 3;
// input.$$$ leads to input.txt itself (a link of one to the other): the run
// is refused before anything is written.
constexpr std::string_view kScratchIsInput = "INPUT.TXT and INPUT.$$$ are the same file!";
constexpr int kExitScratchIsInput = 5;

// Refusals of input.txt that the tables cannot hold or that never ends a page.
constexpr int kExitBadInput = 4;
constexpr std::string_view kBadPageCount = "The number of pages in INPUT.TXT must be 1 to 100!";
// "INPUT.TXT ends before page <n> is closed by <END>!"
std::string unclosed_page_message(int page);

// The link text of the first "HREF" of an upper-cased line, or none.
std::optional<std::string_view> link_target(std::string_view line);
// The link text of the "HREF" at position h of a line, or none.
std::optional<std::string_view> link_at(std::string_view line, std::size_t h);

// The program: input.txt -> input.$$$ -> output.txt.
int run(Io& io);
// The same, reading both files in blocks of `block` bytes (tests and fuzzing
// take small ones, so that lines meet the block ends).
int run_in_blocks(Io& io, std::size_t block);

}  // namespace etudes::linkscan
