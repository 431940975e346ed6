// linkscan as a process on generated pages (100 pages, links on a third of
// the lines, mostly in upper case, a fifth of them broken), timed in the same
// run as its peers on the same file, one run of each per iteration
// (interleaved, so that load from other work on the machine hits all alike):
//   - `grep -ci HREF`, which reads the file once;
//   - the copy-and-read-back limit: a child process that copies the cut lines
//     of input.txt (each line to its first 255 bytes, CR LF, found with one
//     memchr per line) to a scratch file, reads that back and deletes it,
//     which is the file work linkscan cannot avoid;
//   - the same copy in whole blocks without looking at the lines, the floor
//     of the file work.
// Goals: on 600 MB of short lines (0 to 100 characters) within 1.3x the
// copy-and-read-back limit; on long lines (0 to 2000) no slower than grep.
// The medians of the iterations are reported, and linkscan's peak memory,
// which stays the same whatever the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kPages = 100;

// A scratch directory holding input.txt of about `megabytes` MB.
class Workload {
 public:
  Workload(long megabytes, long max_line) : max_line_(static_cast<std::size_t>(max_line)) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/linkscan-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    write_input(static_cast<std::size_t>(megabytes) << 20);
  }
  Workload(const Workload&) = delete;
  Workload& operator=(const Workload&) = delete;
  ~Workload() {
    std::remove((dir_ + "/input.txt").c_str());
    std::remove((dir_ + "/output.txt").c_str());
    std::remove((dir_ + "/console.out").c_str());
    std::remove((dir_ + "/scratch.tmp").c_str());
    ::rmdir(dir_.c_str());
  }
  const std::string& dir() const { return dir_; }

 private:
  void write_input(std::size_t size) {
    std::mt19937 rng(3);
    std::ofstream f(dir_ + "/input.txt", std::ios::binary);
    std::string chunk;
    f << kPages << "\r\n";
    const std::size_t page_size = size / kPages;
    std::string line;
    for (int p = 1; p <= kPages; ++p) {
      f << "Page " << p << "\r\n";
      for (std::size_t written = 0; written < page_size; written += line.size()) {
        line.assign(rng() % (max_line_ + 1), ' ');
        for (char& c : line) {
          const std::uint32_t r = rng();
          c = static_cast<char>(r % 8 ? 'a' + (r >> 3) % 26 : ' ');
        }
        if (rng() % 3 == 0) {
          std::size_t at = line.size() > 100 ? rng() % 100 : 0;
          int target = static_cast<int>(rng() % (kPages + kPages / 4)) + 1;  // beyond 100: broken
          const char* tag = rng() % 4 ? "<A HREF=\"Page " : "<a href=\"page ";
          std::string link = tag + std::to_string(target) + "\">";
          line.replace(at, std::min(link.size(), line.size() - at), link);
        }
        line += "\r\n";
        chunk += line;
        if (chunk.size() > (1 << 20)) {
          f << chunk;
          chunk.clear();
        }
      }
      f << chunk << "<END>\r\n";
      chunk.clear();
    }
  }

  std::size_t max_line_;
  std::string dir_;
};

const Workload& workload(long megabytes, long max_line) {
  static std::map<std::pair<long, long>, Workload> loads;
  auto key = std::make_pair(megabytes, max_line);
  auto it = loads.find(key);
  if (it == loads.end()) {
    it = loads.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                       std::forward_as_tuple(megabytes, max_line)).first;
  }
  return it->second;
}

struct ProcessRun {
  double seconds;
  long max_rss_kib;
};

// Runs argv in `dir` with standard output to the file console.out there (not
// /dev/null, where grep stops at the first match).
ProcessRun run_process(const std::string& dir, std::initializer_list<const char*> args) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    int out = ::open("console.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(out, 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
    throw std::runtime_error(std::string("run failed: ") + argv[0]);
  }
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// Runs `work` in a child process in `dir`.
double run_child(const std::string& dir, const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("copy failed");
  return std::chrono::duration<double>(end - start).count();
}

constexpr std::size_t kBlock = 1 << 18;

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd, p, n);
    if (put <= 0) ::_exit(1);
    p += put;
    n -= static_cast<std::size_t>(put);
  }
}

// Reads scratch.tmp back to its end and deletes it.
void read_back_scratch(char* buf) {
  int in = ::open("scratch.tmp", O_RDONLY);
  while (::read(in, buf, kBlock) > 0) {
  }
  ::close(in);
  ::unlink("scratch.tmp");
}

// input.txt to scratch.tmp, each line cut to its first 255 bytes and ended
// with CR LF (one LF after a CR is skipped); then read back.
void copy_cut_lines_and_read_back() {
  std::vector<char> buf(kBlock), out(2 * kBlock + 256);
  int in = ::open("input.txt", O_RDONLY);
  int copy = ::open("scratch.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  std::size_t kept = 0;      // bytes of the current line so far
  bool after_cr = false;     // the last byte was a CR: a LF now is skipped
  ssize_t got;
  while ((got = ::read(in, buf.data(), kBlock)) > 0) {
    const char* p = buf.data();
    const char* end = p + got;
    std::size_t n = 0;
    if (after_cr && *p == '\n') ++p;
    after_cr = false;
    while (p < end) {
      const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
      const char* stop = cr ? cr : end;
      const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(stop - p), 255 - kept);
      std::memcpy(out.data() + n, p, take);
      n += take;
      kept += take;
      if (!cr) break;
      out[n++] = '\r';
      out[n++] = '\n';
      kept = 0;
      p = cr + 1;
      if (p == end) after_cr = true;
      else if (*p == '\n') ++p;
    }
    write_all(copy, out.data(), n);
  }
  ::close(in);
  ::close(copy);
  read_back_scratch(buf.data());
}

// input.txt to scratch.tmp in whole blocks, then read back.
void copy_blocks_and_read_back() {
  std::vector<char> buf(kBlock);
  int in = ::open("input.txt", O_RDONLY);
  int copy = ::open("scratch.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ssize_t got;
  while ((got = ::read(in, buf.data(), kBlock)) > 0) write_all(copy, buf.data(), static_cast<std::size_t>(got));
  ::close(in);
  ::close(copy);
  read_back_scratch(buf.data());
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_LinkscanVsPeers(benchmark::State& state) {
  const Workload& load = workload(state.range(0), state.range(1));
  const std::string linkscan = std::string(ETUDES_BIN_DIR) + "/linkscan";
  run_process(load.dir(), {"grep", "-ci", "HREF", "input.txt"});  // the file in the page cache
  std::vector<double> scan, grep, cut_copy, block_copy;
  long max_rss = 0;
  for (auto _ : state) {
    ProcessRun run = run_process(load.dir(), {linkscan.c_str()});
    scan.push_back(run.seconds);
    max_rss = std::max(max_rss, run.max_rss_kib);
    grep.push_back(run_process(load.dir(), {"grep", "-ci", "HREF", "input.txt"}).seconds);
    cut_copy.push_back(run_child(load.dir(), copy_cut_lines_and_read_back));
    block_copy.push_back(run_child(load.dir(), copy_blocks_and_read_back));
    state.SetIterationTime(run.seconds);
  }
  state.counters["linkscan_ms"] = 1000 * median(scan);
  state.counters["grep_ms"] = 1000 * median(grep);
  state.counters["cut_copy_ms"] = 1000 * median(cut_copy);
  state.counters["block_copy_ms"] = 1000 * median(block_copy);
  state.counters["vs_grep"] = median(scan) / median(grep);
  state.counters["vs_cut_copy"] = median(scan) / median(cut_copy);
  state.counters["vs_block_copy"] = median(scan) / median(block_copy);
  state.counters["max_rss_KiB"] = static_cast<double>(max_rss);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (state.range(0) << 20)));
}
// Arguments: the input size in MB and the longest line.
BENCHMARK(BM_LinkscanVsPeers)
    ->Args({600, 100})
    ->Args({200, 2000})
    ->Args({20, 2000})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
