// The ways out of a run under a hostile environment, with real processes:
// linkscan's scratch file with concurrent runs, planted links and an input
// that is the scratch file itself; signals in the middle of linkscan's copy
// and scan and of a large wordhist write (nothing left behind, nothing that
// looks complete); a terminal that stops reading (a signal still ends a
// graphics program at once); std::terminate and abort at a terminal; Ctrl-Z
// and fg at a terminal; too little memory.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/pty_session.h"
#include "testkit/e2e.h"

namespace {

using Clock = std::chrono::steady_clock;
using etudes::PtySession;
namespace testkit = etudes::testkit;

const std::string kScratch = "input.$$$";

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A scratch directory, removed with everything in it.
class Dir {
 public:
  Dir() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/etudes-ways-out-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  }
  ~Dir() { testkit::remove_tree(path_); }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::string sub(const std::string& name) const {
    std::string p = *this / name;
    ::mkdir(p.c_str(), 0755);
    return p;
  }

 private:
  std::string path_;
};

// A program started in `dir` and left running: standard input empty,
// standard output and error into files beside the directory.
class Child {
 public:
  Child(const std::string& program, const std::string& dir) : out_(dir + ".out"), err_(dir + ".err") {
    std::string path = testkit::program_path(program);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      int in = ::open("/dev/null", O_RDONLY);
      int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::setenv("ETUDES_SCREEN", "offscreen", 1);
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(out_.c_str());
    ::unlink(err_.c_str());
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int sig) const { ::kill(pid_, sig); }
  // The exit code, or 128 + the signal that ended it; -1 when the program
  // has not ended within `seconds` (it is killed then).
  int wait(int seconds = 60) {
    const int code = testkit::wait_for_exit(pid_, std::chrono::seconds(seconds));
    if (code >= 0) pid_ = -1;
    return code;
  }
  bool running() const {
    siginfo_t info{};
    return pid_ > 0 && ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }
  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  pid_t pid_ = -1;
  std::string out_, err_;
};

// How process `pid` has file `path` open: 'r' for reading, 'w' for writing,
// 0 when not at all.
char open_mode(pid_t pid, const std::string& path) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = ::opendir(fds.c_str());
  if (d == nullptr) return 0;
  char mode = 0;
  while (dirent* e = ::readdir(d)) {
    char target[4096];
    ssize_t n = ::readlink((fds + "/" + e->d_name).c_str(), target, sizeof target);
    if (n <= 0 || std::string(target, static_cast<std::size_t>(n)) != path) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + e->d_name);
    std::string key, flags;
    while (info >> key >> flags && key != "flags:") {
    }
    if (key != "flags:") continue;  // closed meanwhile
    mode = (std::stoul(flags, nullptr, 8) & O_ACCMODE) == O_RDONLY ? 'r' : 'w';
  }
  ::closedir(d);
  return mode;
}

// Waits until `ready` holds or the child ends; whether it holds.
bool wait_for(const Child& child, const std::function<bool()>& ready) {
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline && child.running()) {
    if (ready()) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// linkscan's scratch file

// 100 pages of `lines` lines each; page i links to page i + 1 (page 100 to
// page 1), and every tenth line holds a broken link. The result: lines * 10
// broken links, no unreferenced page.
struct Pages {
  std::string text;
  std::string result;
  std::size_t copy_size = 0;  // the size of the whole page copy
};

Pages make_pages(int lines) {
  Pages p;
  std::string out = "100\r\n";
  for (int i = 1; i <= 100; ++i) {
    out += "P" + std::to_string(i) + "\r\n";
    for (int l = 0; l < lines; ++l) {
      if (l % 10 == 9) {
        out += "<li><a href=\"NOWHERE\">a page that is not there</a> line " + std::to_string(l) + "\r\n";
      } else {
        out += "<li><a href=\"P" + std::to_string(i % 100 + 1) + "\">the next page</a> line " +
               std::to_string(l) + "\r\n";
      }
    }
    out += "<END>\r\n";
  }
  p.copy_size = out.size() - 5;  // the count's line is not copied
  p.text = std::move(out);
  p.result = std::to_string(100 * (lines / 10)) + " 0";
  return p;
}

const Pages& large_pages() {
  static const Pages pages = make_pages(20000);  // about 110 MB
  return pages;
}

const std::string kSmallPages = "3\r\nA\r\nHREF=\"B\"\r\nHREF=\"X\"\r\n<END>\r\nB\r\n<END>\r\nC\r\n<END>\r\n";

// Two and three runs at once in one directory: each ends with the whole
// right result (they take turns), none leaves the scratch file behind.
TEST(LinkscanScratch, ConcurrentRunsTakeTurns) {
  const Pages pages = make_pages(4000);
  for (int runs : {2, 3}) {
    Dir dir;
    write_file(dir / "input.txt", pages.text);
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < runs; ++i) children.push_back(std::make_unique<Child>("linkscan", dir.path()));
    int waited = 0;
    for (auto& c : children) {
      EXPECT_EQ(c->wait(), 0) << runs << " runs: " << c->out() << c->err();
      EXPECT_EQ(c->out(), "See the OUTPUT.TXT\r\n") << runs << " runs";
      if (c->err().find("waiting for it to end") != std::string::npos) ++waited;
    }
    EXPECT_GE(waited, 1) << runs << " runs never met: the test tried nothing";
    EXPECT_EQ(read_file(dir / "output.txt"), pages.result) << runs << " runs";
    EXPECT_FALSE(exists(dir / kScratch)) << runs << " runs";
  }
}

// A planted input.$$$ that leads elsewhere: the file elsewhere stays as it
// was, byte for byte; the run gives its result and cleans up.
TEST(LinkscanScratch, PlantedLinksLeaveTheOtherFileAlone) {
  struct Case {
    const char* name;
    std::function<int(const std::string& target, const std::string& link)> plant;
  };
  const Case cases[] = {
      {"symbolic link", [](const std::string& t, const std::string& l) { return ::symlink(t.c_str(), l.c_str()); }},
      {"hard link", [](const std::string& t, const std::string& l) { return ::link(t.c_str(), l.c_str()); }},
  };
  for (const Case& c : cases) {
    Dir top;
    std::string run_dir = top.sub("run");
    const std::string victim = "someone else's file\n" + std::string(1000, 'v');
    write_file(top / "victim", victim);
    write_file(run_dir + "/input.txt", kSmallPages);
    ASSERT_EQ(c.plant(top / "victim", run_dir + "/" + kScratch), 0) << c.name;
    testkit::Result r = testkit::run({.program = "linkscan", .prepare = [&](const std::string& dir) {
      for (const char* name : {"input.txt", "input.$$$"}) {
        ASSERT_EQ(::rename((run_dir + "/" + name).c_str(), (dir + "/" + name).c_str()), 0);
      }
    }});
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.out;
    EXPECT_EQ(r.files["output.txt"], "1 1") << c.name;
    EXPECT_FALSE(r.has_file(kScratch)) << c.name;
    EXPECT_EQ(read_file(top / "victim"), victim) << c.name;
  }
}

// input.txt and input.$$$ one file: refused with its own message and code,
// the pages untouched, nothing written.
TEST(LinkscanScratch, InputThatIsTheScratchFileIsRefused) {
  struct Case {
    const char* name;
    const char* file;  // the file that holds the pages
    std::function<int(const std::string& dir)> link;
  };
  const Case cases[] = {
      {"input.txt a symbolic link to input.$$$", "input.$$$",
       [](const std::string& d) { return ::symlink("input.$$$", (d + "/input.txt").c_str()); }},
      {"input.txt a hard link to input.$$$", "input.$$$",
       [](const std::string& d) { return ::link((d + "/input.$$$").c_str(), (d + "/input.txt").c_str()); }},
      {"input.$$$ a symbolic link to input.txt", "input.txt",
       [](const std::string& d) { return ::symlink("input.txt", (d + "/input.$$$").c_str()); }},
  };
  for (const Case& c : cases) {
    testkit::Result r = testkit::run({.program = "linkscan", .prepare = [&](const std::string& dir) {
      write_file(dir + "/" + c.file, kSmallPages);
      ASSERT_EQ(c.link(dir), 0) << c.name;
    }});
    EXPECT_EQ(r.exit_code, 5) << c.name;
    EXPECT_EQ(r.out, "INPUT.TXT and INPUT.$$$ are the same file!\r\n") << c.name;
    EXPECT_EQ(r.files[c.file], kSmallPages) << c.name;
    EXPECT_FALSE(r.has_file("output.txt")) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Signals in the middle of a run

const int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Each ending signal during the copy and during the scan: the program dies by
// the signal and leaves neither input.$$$ nor output.txt.
TEST(SignalsMidRun, LinkscanLeavesNoScratchFile) {
  const Pages& pages = large_pages();
  Dir shared;
  write_file(shared / "input.txt", pages.text);
  struct Phase {
    const char* name;
    char mode;  // how linkscan has input.$$$ open in that phase
  };
  for (Phase phase : {Phase{"copy", 'w'}, Phase{"scan", 'r'}}) {
    for (int sig : kEndingSignals) {
      Dir dir;
      ASSERT_EQ(::link((shared / "input.txt").c_str(), (dir / "input.txt").c_str()), 0);
      Child child("linkscan", dir.path());
      const std::string scratch = dir / kScratch;
      bool caught = wait_for(child, [&] { return open_mode(child.pid(), scratch) == phase.mode; });
      ASSERT_TRUE(caught) << "the " << phase.name << " ended before it was seen";
      child.signal(sig);
      EXPECT_EQ(child.wait(), 128 + sig) << phase.name << ", signal " << sig;
      EXPECT_FALSE(exists(scratch)) << phase.name << ", signal " << sig;
      EXPECT_FALSE(exists(dir / "output.txt")) << phase.name << ", signal " << sig;
    }
  }
}

// Each ending signal while wordhist writes a chart of millions of rows: no
// res-10.txt that could pass for a whole chart.
TEST(SignalsMidRun, WordhistLeavesNoPartialChart) {
  Dir shared;
  std::string words;
  for (int i = 0; i < 3'000'000; ++i) words += "a ";
  write_file(shared / "data-10.txt", words);
  for (int sig : kEndingSignals) {
    Dir dir;
    ASSERT_EQ(::link((shared / "data-10.txt").c_str(), (dir / "data-10.txt").c_str()), 0);
    Child child("wordhist", dir.path());
    const std::string chart = dir / "res-10.txt";
    struct stat st {};
    bool caught = wait_for(child, [&] {
      return open_mode(child.pid(), chart) == 'w' && ::stat(chart.c_str(), &st) == 0 && st.st_size > 0;
    });
    ASSERT_TRUE(caught) << "the write ended before it was seen";
    child.signal(sig);
    EXPECT_EQ(child.wait(), 128 + sig) << "signal " << sig;
    EXPECT_FALSE(exists(chart)) << "signal " << sig;
  }
}

// ---------------------------------------------------------------------------
// The terminal

// The number of the system call that process `pid` is blocked in, or -1;
// -2 where the system does not tell.
long blocked_in(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  if (!f) return -2;
  long call = -1;
  f >> call;
  return call;
}

// A terminal that stopped reading (a stalled connection): the picture's
// writes block, and a signal still ends the program within a second, with
// the terminal's mode put back.
TEST(StalledTerminal, SignalEndsAGraphicsProgramAtOnce) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    PtySession s({.path = testkit::program_path("queenmate"),
                  .env = {{"ETUDES_SCREEN", "terminal"}, {"COLORTERM", "truecolor"}, {"TERM", "xterm-256color"}},
                  .columns = 400,
                  .rows = 150});
    // Nobody reads the terminal: the program fills it and blocks writing.
    if (blocked_in(s.pid()) == -2) {
      ::sleep(1);  // no way to see the blocked write here: give it time
    } else {
      auto deadline = Clock::now() + std::chrono::seconds(10);
      while (blocked_in(s.pid()) != SYS_write && Clock::now() < deadline) ::usleep(10000);
      ASSERT_EQ(blocked_in(s.pid()), SYS_write) << "the picture did not fill the terminal";
    }
    ::kill(s.pid(), sig);
    EXPECT_EQ(s.wait_exit_unread(1000), 128 + sig) << "signal " << sig;
    EXPECT_TRUE(etudes::same_mode(s.mode(), s.initial_mode())) << "signal " << sig;
  }
}

// std::terminate and an abort are ways out too: the terminal's mode put
// back, the registered file removed, the abort's status kept.
TEST(AbortsAtATerminal, TerminalPutBackAndFilesRemoved) {
  for (const char* how : {"terminate", "abort"}) {
    Dir dir;
    PtySession s({.path = WAY_OUT_PROBE, .dir = dir.path(), .env = {{"WAY_OUT", how}}});
    EXPECT_EQ(s.wait_exit(), 128 + SIGABRT) << how << ":\n" << s.output();
    EXPECT_NE(s.output().find("ready"), std::string::npos) << how;
    EXPECT_TRUE(etudes::same_mode(s.mode(), s.initial_mode())) << how;
    EXPECT_FALSE(exists(dir / "scratch")) << how;
  }
}

// Ctrl-Z at a terminal and fg: while stopped, the terminal is as it was
// before the program started (mode, main screen, cursor shown); after the
// continue the program's mode is back and a picture is drawn again.
TEST(SuspendAndResume, TerminalPutBackWhileStoppedAndPictureDrawnAgain) {
  struct Case {
    const char* name;
    std::string program;
    std::string shown;     // what the program shows when it waits
    bool picture;          // whether a picture is on the terminal then
    bool typed_ctrl_z;     // stopped by the key, not by a signal
  };
  const Case cases[] = {
      {"plotfx's dialogue in raw mode, Ctrl-Z typed", "plotfx", "X=", false, true},
      {"queenmate's board", "queenmate", "\x1b[?1049h", true, false},
      {"stepdraw's figure", "stepdraw", "\x1b[?1049h", true, false},
      {"plotfx's plot", "plotfx", "\x1b[?1049h", true, false},
  };
  for (const Case& c : cases) {
    PtySession s({.path = testkit::program_path(c.program),
                  .env = {{"ETUDES_SCREEN", "terminal"}, {"COLORTERM", "truecolor"}, {"TERM", "xterm-256color"}},
                  .job_control = true});
    if (c.program == "plotfx" && c.picture) {  // the bounds, each typed at its prompt
      ASSERT_TRUE(s.read_until("X=")) << c.name;
      s.type("0\r");
      ASSERT_TRUE(s.read_until("X=", s.output().find("X=") + 2)) << c.name;
      s.type("6.283185\r");
    }
    ASSERT_TRUE(s.read_until(c.shown)) << c.name << ":\n" << s.output();
    s.read_until("never", 0, 1);  // let the picture be drawn whole
    const termios running_mode = s.mode();
    ASSERT_FALSE(etudes::same_mode(running_mode, s.initial_mode())) << c.name;
    const pid_t job = s.foreground_group();
    const std::size_t before_stop = s.output().size();
    if (c.typed_ctrl_z) {
      s.type("\x1a");
    } else {
      ::kill(-job, SIGTSTP);
    }
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!s.job_stopped() && Clock::now() < deadline) s.read_until("never", 0, 0);
    ASSERT_TRUE(s.job_stopped()) << c.name;
    s.read_until("never", 0, 1);
    EXPECT_TRUE(etudes::same_mode(s.mode(), s.initial_mode())) << c.name;
    std::string at_stop = s.output().substr(before_stop);
    if (c.picture) {
      EXPECT_NE(at_stop.find("\x1b[?1049l"), std::string::npos) << c.name << ": the alternate screen was not left";
      EXPECT_NE(at_stop.find("\x1b[?25h"), std::string::npos) << c.name << ": the cursor is not shown";
    }

    const std::size_t before_continue = s.output().size();
    ::kill(-job, SIGCONT);
    deadline = Clock::now() + std::chrono::seconds(5);
    while (s.job_stopped() && Clock::now() < deadline) s.read_until("never", 0, 0);
    if (c.picture) {
      ASSERT_TRUE(s.read_until("\x1b[?1049h", before_continue, 5)) << c.name << ": the picture was not entered again";
      std::size_t entered = s.output().find("\x1b[?1049h", before_continue);
      s.read_until("never", 0, 1);
      EXPECT_GT(s.output().size() - entered, 1000u) << c.name << ": the picture was not drawn again";
    } else {
      s.read_until("never", 0, 1);
    }
    EXPECT_TRUE(etudes::same_mode(s.mode(), running_mode)) << c.name << ": the program's mode is not back";
  }
}

// ---------------------------------------------------------------------------
// Too little memory

#if defined(__SANITIZE_ADDRESS__)
#define ETUDES_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ETUDES_UNDER_ASAN 1
#endif
#endif

// Every program under address space limits from below what starting takes
// to above what its run takes: it cannot start (the loader says so, 127), or
// it ends with the run-time error stop 203 and no scratch file, or it gives
// its normal end; never an abort or another signal once the program has
// begun.
TEST(OutOfMemory, ClearStopAtEveryLimit) {
#ifdef ETUDES_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer needs more address space than any limit tried";
#else
  struct Case {
    std::string program;
    std::map<std::string, std::string> files;
    std::string typed;
    int normal_end = 0;
    long from_kb = 4096, to_kb = 16384;
  };
  const std::vector<Case> cases = {
      {"cmdrun", {{"input.txt", "AAAA\r\n"}}, ""},
      {"powlen", {{"input.txt", "99 32767\r\n"}}, ""},
      {"linkscan", {{"input.txt", kSmallPages}}, ""},
      {"gridsum", {{"input.txt", "10 7 3 2\r\n1 5 10\r\n1 7\r\n"}}, ""},
      {"bridge", {{"input.txt", "3 20\r\n1 2 5\r\n"}}, ""},
      {"knapsack", {{"rukzak.dat", "2\r\n10 20\r\n5 7\r\n"}}, ""},
      {"wordhist", {{"data-10.txt", "a bb ccc\r\n"}}, ""},
      {"longmul", {}, "12\r\n34\r\n"},
      {"cubefree", {}, "100\r\n"},
      {"weigh3", {}, "100\r\n"},
      {"plotfx", {}, "0\r\n6.283185\r\n\r\n", 0},
      {"queenmate", {}, "\r\n\r\n2 2\r\n\r\n", 2},
      {"stepdraw", {}, std::string(48, '\n'), 0},
  };
  const std::regex stop(testkit::runtime_error_pattern(203) + "$");
  for (const Case& c : cases) {
    int stops = 0;
    for (long kb = c.from_kb; kb <= c.to_kb; kb += 128) {
      testkit::Result r = testkit::run(
          {.program = c.program, .input = c.typed, .files = c.files, .memory_limit = kb * 1024, .timeout_seconds = 20});
      const std::string where = c.program + " at " + std::to_string(kb) + " KB";
      EXPECT_FALSE(r.has_file(kScratch)) << where;
      if (r.exit_code == 203) {
        ++stops;
        EXPECT_TRUE(std::regex_search(r.out, stop)) << where << ": " << r.out;
      } else if (r.exit_code == 127) {
        // The loader could not map a library, set up the first thread or
        // make its own tables for the libraries: the program never starts.
        EXPECT_TRUE(r.err.find("error while loading shared libraries") != std::string::npos ||
                    r.err.find("cannot allocate TLS data structures") != std::string::npos ||
                    r.err.rfind("Fatal glibc error: cannot allocate memory", 0) == 0)
            << where << ": " << r.err;
      } else {
        EXPECT_EQ(r.exit_code, c.normal_end) << where << ": " << r.out << r.err;
      }
    }
    EXPECT_GT(stops, 0) << c.program << ": no limit tried ran out of memory inside the program";
  }
#endif
}

}  // namespace
