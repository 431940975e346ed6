/*
 * Starts a program on a new pseudo-terminal and drives it from the master side. The constructor
 * forks: the child sets up its directory, environment and, if asked, job control before exec,
 * while the parent keeps master_ and pid_. Output is gathered only while read_until or wait_exit
 * runs, both through read_some, which sets closed_ when the terminal can give no more. Once an
 * exit code is known pid_ becomes -1, so the destructor does not signal a process that has already
 * been waited for. The rest makes locale directories for tests and compares terminal modes.
 */
#include "testkit/pty_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "testkit/e2e.h"

namespace etudes {

namespace {

using Clock = std::chrono::steady_clock;

// The mode of a freshly opened terminal.
termios fresh_mode() {
  // Opens a throwaway terminal just to read its default settings, so the session does not depend
  // on the terminal the tests run in.
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  termios mode{};
  ::tcgetattr(slave, &mode);
  ::close(slave);
  ::close(master);
  return mode;
}

}  // namespace

PtySession::PtySession(const Options& options) : initial_(fresh_mode()) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  termios mode = initial_;
  pid_ = ::forkpty(&master_, nullptr, &mode, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) ::_exit(127);
    // Removal comes first, so a variable listed in both places ends up set.
    for (const auto& name : options.unset_env) ::unsetenv(name.c_str());
    for (const auto& [k, v] : options.env) ::setenv(k.c_str(), v.c_str(), 1);
    // Only the job's process returns from this call and goes on to exec; the leader stays inside
    // until it exits.
    if (options.job_control) lead_job();
    std::vector<char*> argv{const_cast<char*>(options.path.c_str())};
    for (const std::string& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(options.path.c_str(), argv.data());
    ::_exit(127);
  }
}

// In the session leader: forks the job into its own foreground process
// group and waits for its end, which becomes the leader's own. Returns in the
// job's process.
void PtySession::lead_job() {
  ::signal(SIGTTOU, SIG_IGN);
  pid_t job = ::fork();
  if (job < 0) ::_exit(127);
  // Parent and child both call setpgid, so the group exists whichever runs first. The new group is
  // in the background when it takes the terminal, which would raise SIGTTOU and stop it, hence the
  // ignoring above. The default is restored because an ignored signal stays ignored across exec.
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(0, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    return;
  }
  ::setpgid(job, job);
  int status = 0;
  // Without WUNTRACED a stopped job does not end this wait, so the leader stays while the job is
  // suspended.
  while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  ::_exit(testkit::exit_code_of(status));
}

PtySession::~PtySession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::type(std::string_view keys) {
  while (!keys.empty()) {
    // A write may take only part of the keys; the loop sends the rest.
    ssize_t n = ::write(master_, keys.data(), keys.size());
    if (n <= 0) throw std::runtime_error("typing failed");
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

// False means either that nothing came in time or that the terminal is gone; closed_ tells the two
// apart.
bool PtySession::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[65536];
  ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) {  // the program and every copy of the terminal are gone
    closed_ = true;
    return false;
  }
  output_.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool PtySession::read_until(std::string_view text, std::size_t from, int seconds) {
  auto deadline = Clock::now() + std::chrono::seconds(seconds);
  // Searches before checking the time or closed_, so text that arrived with the last read still
  // counts.
  while (output_.find(text, from) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    if (closed_) return false;
    read_some(100);
  }
  return true;
}

int PtySession::wait_exit(int seconds) {
  auto deadline = Clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    // Keeps emptying the terminal, since a program blocked on a full one would never reach its
    // end.
    while (!closed_ && read_some(10)) {
    }
    // With the terminal closed no poll paces the loop, so this sleep keeps it from spinning.
    if (closed_) ::usleep(1000);
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    // A program killed here for being late is reported as 128 + 9 = 137.
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
  }
  pid_ = -1;
  // Collects what the program wrote just before it ended and is still held by the terminal.
  while (!closed_ && read_some(0)) {
  }
  return testkit::exit_code_of(status);
}

int PtySession::wait_exit_unread(int ms) {
  const int code = testkit::wait_for_exit(pid_, std::chrono::milliseconds(ms));
  // On -1 the pid is kept, so a later wait or the destructor can still deal with the process.
  if (code >= 0) pid_ = -1;
  return code;
}

pid_t PtySession::foreground_group() const { return ::tcgetpgrp(master_); }

bool PtySession::job_stopped() const {
  std::ifstream stat("/proc/" + std::to_string(foreground_group()) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The line reads like "123 (name) T ...". The name may itself contain ")", so the last one is
  // sought; the state letter stands two characters after it.
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
}

termios PtySession::mode() const {
  termios mode{};
  ::tcgetattr(master_, &mode);
  return mode;
}

namespace {

// The locale directories made by this process, removed when it ends.
struct MadeLocales {
  // Failures are stored too, so localedef is not tried again for a charmap that could not be made.
  std::map<std::string, std::string> dirs;  // charmap -> directory ("" when none)
  ~MadeLocales() {
    for (const auto& [charmap, dir] : dirs) {
      if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }
  }
};

}  // namespace

std::string test_locale_dir(const std::string& charmap) {
  static MadeLocales locales;
  auto& made = locales.dirs;
  auto found = made.find(charmap);
  if (found != made.end()) return found->second;
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/etudes-locale-XXXXXX";
  std::string result;
  // mkdtemp replaces the X's in place, so dir holds the real name from here on.
  if (::mkdtemp(dir.data()) != nullptr) {
    std::string command = "localedef -i ru_RU -f " + charmap + " " + dir + "/ru_RU." + charmap +
                          " >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      result = dir;
    } else {
      ::rmdir(dir.c_str());
    }
  }
  made[charmap] = result;
  return result;
}

// Compares the four flag words and the control characters; line speeds are not looked at.
bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace etudes
