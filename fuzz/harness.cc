/*
 * Runs a program's logic against a console and files held in memory, and turns what is left into a
 * value that can be compared and judged. A data-file check goes from two runs of the same input to
 * the exit code, then the files, then the model's answer. The first broken property aborts the
 * process, so a later check can rely on the earlier ones having held. Each run gets its own
 * console and disk; only the pattern cache and the offscreen screen outlive a call.
 */
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "common/console.h"
#include "testkit/e2e.h"
#include "testkit/memory_io.h"
#include "testkit/test_screen.h"

namespace etudes::fuzz {

namespace {

void print_outcome(const Outcome& o) {
  std::fprintf(stderr, "exit code %d\nconsole (%zu bytes): ", o.exit_code, o.console.size());
  // Written by length, since console bytes may include zeros, and cut at 2000 to keep the report
  // short; the size printed above is still the full one.
  std::fwrite(o.console.data(), 1, std::min<std::size_t>(o.console.size(), 2000), stderr);
  std::fprintf(stderr, "\nfiles:");
  for (const auto& [name, content] : o.files) std::fprintf(stderr, " %s (%zu bytes)", name.c_str(), content.size());
  std::fprintf(stderr, "\n");
}

bool contains(std::initializer_list<int> codes, int code) {
  for (int c : codes) {
    if (c == code) return true;
  }
  return false;
}

bool ends_with(std::string_view text, std::string_view tail) {
  // The size test must come first: with an empty text and a 20-byte tail the unsigned subtraction
  // would wrap, and substr would throw.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

Outcome run_once(ProgramMain program, std::string_view typed, const Files& files) {
  MemoryConsole console{std::string(typed)};
  MemoryFiles disk;
  // The disk works on a copy, so what a program writes or deletes cannot reach the caller's map or
  // the second run.
  disk.files = files;
  Io io{console, disk};
  Outcome outcome;
  outcome.exit_code = run_program(program, io);
  outcome.console = console.output();
  outcome.files = std::move(disk.files);
  return outcome;
}

Outcome run_twice(ProgramMain program, std::string_view typed, const Files& files) {
  Outcome first = run_once(program, typed, files);
  Outcome second = run_once(program, typed, files);
  if (!(first == second)) {
    // The first outcome is printed here because fail prints only the one it is given.
    print_outcome(first);
    fail("a second run of the same input gave another outcome", second);
  }
  return first;
}

void fail(std::string_view what) {
  std::fprintf(stderr, "\n*** property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void fail(std::string_view what, const Outcome& outcome) {
  print_outcome(outcome);
  fail(what);
}

void expect_exit_code(const Outcome& outcome, std::initializer_list<int> allowed,
                      std::initializer_list<int> runtime_errors) {
  const int code = outcome.exit_code;
  // Tested before the allowed codes: a stop needs its message, and the early return keeps that
  // message from tripping the last check below.
  if (contains(runtime_errors, code)) {
    static std::map<int, std::regex> cache;
    // The regex is compiled only when a code is first seen; later inputs reuse it.
    auto it = cache.try_emplace(code, testkit::runtime_error_pattern(code) + "$").first;
    if (!std::regex_search(outcome.console, it->second)) {
      fail("a run-time error stop without its message at the end", outcome);
    }
    return;
  }
  if (!contains(allowed, code)) fail("an exit code the program never gives", outcome);
  if (outcome.console.find("Runtime error ") != std::string::npos && code != 0) {
    fail("a run-time error message with the program's own exit code", outcome);
  }
}

void expect_data_file_outcome(const Outcome& outcome, std::string_view output,
                              std::initializer_list<std::string_view> inputs, bool see_output) {
  const bool completed = outcome.exit_code == 0;
  const bool written = outcome.files.count(output) != 0;
  if (completed && !written) fail("a completed run without its output file", outcome);
  if (!completed && written) fail("an output file left by a run that did not complete", outcome);
  if (completed && see_output && !ends_with(outcome.console, "See the OUTPUT.TXT\r\n")) {
    fail("a completed run that does not point to its output", outcome);
  }
  // Only surplus names are caught, such as an input.$$$ still there after linkscan.
  for (const auto& [name, content] : outcome.files) {
    bool known = name == output;
    for (std::string_view input : inputs) known = known || name == input;
    if (!known) fail("a file left behind: " + name, outcome);
  }
}

void expect_model(const Outcome& outcome, const Expected& expected, std::string_view output_name,
                  std::string_view rules) {
  if (outcome.exit_code != expected.exit_code) {
    fail("the exit code differs from " + std::string(rules) + ": expected " + std::to_string(expected.exit_code),
         outcome);
  }
  // A refusal or stop, such as {106, {}}, has no output to compare.
  if (expected.exit_code != 0) return;
  auto it = outcome.files.find(output_name);
  if (it == outcome.files.end() || it->second != expected.output) {
    fail("the result differs from " + std::string(rules) + ": expected " + expected.output, outcome);
  }
}

void check_data_file_run(ProgramMain program, std::string_view text, std::initializer_list<int> codes,
                         const Expected& expected, std::string_view rules) {
  Outcome o = run_twice(program, {}, {{"input.txt", std::string(text)}});
  expect_exit_code(o, codes, {106});
  expect_data_file_outcome(o, "output.txt", {"input.txt"});
  expect_model(o, expected, "output.txt", rules);
}

void use_offscreen_screen() {
  // Built on the first call; later calls change nothing.
  static testkit::TestScreens screens;  // for the whole run
}

}  // namespace etudes::fuzz
