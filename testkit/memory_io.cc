/*
 * Serves a program's file and console calls from strings, so a run needs no disk or terminal.
 * Opening, creating and removing log the name first, even when the call is then refused.
 * run_in_memory joins a new MemoryConsole to the caller's MemoryFiles, which still hold the
 * results afterwards.
 */
#include "testkit/memory_io.h"

#include <algorithm>
#include <cstring>

#include "common/stop.h"

namespace etudes {

std::size_t MemorySource::read(char* buf, std::size_t n) {
  // Gives 0 once all bytes are read: "abc" read two at a time yields 2, 1, then 0.
  std::size_t k = std::min(n, bytes_.size() - pos_);
  std::memcpy(buf, bytes_.data() + pos_, k);
  pos_ += k;
  return k;
}

std::unique_ptr<ByteSource> MemoryFiles::open_read(std::string_view name, int* error) {
  log.push_back("open " + std::string(name));
  if (unreadable.count(name) != 0) {
    *error = rt::kAccessDenied;
    return nullptr;
  }
  auto it = files.find(name);
  if (it == files.end()) {
    *error = rt::kFileNotFound;
    return nullptr;
  }
  return std::make_unique<MemorySource>(it->second);
}

std::unique_ptr<ByteSink> MemoryFiles::create(std::string_view name, int* error) {
  log.push_back("create " + std::string(name));
  if (uncreatable.count(name) != 0) {
    *error = rt::kAccessDenied;
    return nullptr;
  }
  // The sink keeps this string's address. Adding other names to a std::map leaves it valid, but
  // removing this name ends it.
  std::string& file = files[std::string(name)];
  file.clear();
  return std::make_unique<StringSink>(&file);
}

int MemoryFiles::remove(std::string_view name) {
  log.push_back("remove " + std::string(name));
  if (unremovable.count(name) != 0) return rt::kAccessDenied;
  auto it = files.find(name);
  if (it == files.end()) return rt::kFileNotFound;
  removed[it->first] = std::move(it->second);
  files.erase(it);
  return 0;
}

bool MemoryFiles::same_file(std::string_view a, std::string_view b) {
  return same.count(std::pair<std::string, std::string>(a, b)) != 0 ||
         same.count(std::pair<std::string, std::string>(b, a)) != 0;
}

// The base is built before output_, so the sink may only store its address here.
MemoryConsole::MemoryConsole(std::string input)
    : Console(std::make_unique<MemorySource>(std::move(input)), std::make_unique<StringSink>(&output_)) {}

MemoryRun run_in_memory(ProgramMain program, MemoryFiles& files, std::string typed) {
  MemoryConsole console(std::move(typed));
  Io io{console, files};
  const int code = run_program(program, io);
  return {code, console.output()};
}

}  // namespace etudes
