// linkscan on a generated input of about 200 MB (100 pages, lines of up to
// 600 characters, links on a third of the lines, mostly in upper case, a
// fifth of them broken) next to `grep -c HREF` on the same file. Both run as
// processes in a scratch directory; each iteration times one run of each and
// reports the ratio (goal: linkscan within 3x of grep) and linkscan's peak
// memory, which stays the same for 20 MB and 200 MB of input.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
    ::rmdir(dir_.c_str());
  }
  const std::string& dir() const { return dir_; }

 private:
  void write_input(std::size_t size) {
    std::mt19937 rng(3);
    std::ofstream f(dir_ + "/input.txt", std::ios::binary);
    f << kPages << "\r\n";
    const std::size_t page_size = size / kPages;
    std::string line;
    for (int p = 1; p <= kPages; ++p) {
      f << "Page " << p << "\r\n";
      for (std::size_t written = 0; written < page_size; written += line.size()) {
        line.assign(rng() % (max_line_ + 1), ' ');
        for (char& c : line) c = static_cast<char>(rng() % 8 ? 'a' + rng() % 26 : ' ');
        if (rng() % 3 == 0) {
          std::size_t at = line.size() > 100 ? rng() % 100 : 0;
          int target = static_cast<int>(rng() % (kPages + kPages / 4)) + 1;  // beyond 100: broken
          const char* tag = rng() % 4 ? "<A HREF=\"Page " : "<a href=\"page ";
          std::string link = tag + std::to_string(target) + "\">";
          line.replace(at, std::min(link.size(), line.size() - at), link);
        }
        line += "\r\n";
        f << line;
      }
      f << "<END>\r\n";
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

void BM_LinkscanVsGrepCount(benchmark::State& state) {
  const Workload& load = workload(state.range(0), state.range(1));
  const std::string linkscan = std::string(ETUDES_BIN_DIR) + "/linkscan";
  run_process(load.dir(), {"grep", "-c", "HREF", "input.txt"});  // the file in the page cache
  double linkscan_total = 0, grep_total = 0;
  long max_rss = 0;
  for (auto _ : state) {
    ProcessRun scan = run_process(load.dir(), {linkscan.c_str()});
    ProcessRun grep = run_process(load.dir(), {"grep", "-c", "HREF", "input.txt"});
    state.SetIterationTime(scan.seconds);
    linkscan_total += scan.seconds;
    grep_total += grep.seconds;
    max_rss = std::max(max_rss, scan.max_rss_kib);
  }
  state.counters["grep_ms"] = 1000 * grep_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = linkscan_total / grep_total;
  state.counters["max_rss_KiB"] = static_cast<double>(max_rss);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (state.range(0) << 20)));
}
// Arguments: the input size in MB and the longest line.
BENCHMARK(BM_LinkscanVsGrepCount)
    ->Args({200, 2000})
    ->Args({20, 2000})
    ->Args({200, 600})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
