/*
 * Runs a program as a child process in its own scratch directory and returns what it left behind:
 * output, error output, exit code and files. The parent prepares the directory and the pipes, then
 * forks; the child rearranges its descriptors, limits and user before it executes the program. One
 * poll loop feeds the input and gathers both outputs until they close or time runs out. Only after
 * the child is reaped are the files collected and the directory removed.
 */
#include "testkit/e2e.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/cp866.h"

extern char** environ;

namespace etudes::testkit {

namespace {

// mkdtemp replaces the X's in the string itself, so the pattern is the finished path afterwards.
// An empty TMPDIR counts as unset.
std::string scratch_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/etudes-e2e-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}


// Looks at the top level only: a subdirectory is recorded by name, without its contents. lstat
// does not follow symbolic links, so they appear in neither list.
void collect(const std::string& dir, Result* result) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    std::string path = dir + "/" + name;
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      result->dirs.push_back(name);
    } else if (S_ISREG(st.st_mode)) {
      result->files[name] = read_file(path);
    }
  }
  ::closedir(d);
}

// Later steps win: the inherited variables, the defaults, the run's own values, then its removals.
// A name in both env and unset_env therefore ends up unset.
std::vector<std::string> environment(const Run& run) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string kv = *e;
    auto eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  // Graphics programs draw in memory unless a test asks for another screen.
  env["ETUDES_SCREEN"] = "offscreen";
  // A value inherited from the test's own environment must not reach the program; run.env can
  // still set one.
  env.erase("ETUDES_SNAPSHOTS");
  for (const auto& [k, v] : run.env) env[k] = v;
  for (const auto& k : run.unset_env) env.erase(k);
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

// Runs in the forked child and must not return into the test's code. Failures leave through _exit,
// which skips the exit handlers and stream buffers copied from the parent; 127 is also what a
// failed execve gives.
[[noreturn]] void exec_child(const Run& run, const std::string& dir, int in_fd, int out_fd,
                             int err_fd, const std::vector<std::string>& env) {
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  if (run.no_stdin) {
    ::close(0);
  } else {
    ::dup2(in_fd, 0);
  }
  // The first option that applies wins: closed, broken pipe, file, and otherwise the captured
  // pipe.
  if (run.close_stdout) {
    ::close(1);
  } else if (run.broken_pipe_stdout) {
    // With its read end closed the pipe has no reader, so the program's writes to it cannot
    // succeed.
    int broken[2];
    if (::pipe(broken) != 0) ::_exit(127);
    ::close(broken[0]);
    ::dup2(broken[1], 1);
  } else if (!run.stdout_path.empty()) {
    // The chdir above has already happened, so a relative path lands in the scratch directory.
    int fd = ::open(run.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) ::_exit(127);
    ::dup2(fd, 1);
  } else {
    ::dup2(out_fd, 1);
  }
  ::dup2(err_fd, 2);
  if (run.file_size_limit >= 0) {
    rlimit lim{static_cast<rlim_t>(run.file_size_limit), static_cast<rlim_t>(run.file_size_limit)};
    // The signal of a write past the limit keeps its default action: the
    // program itself must turn it into a failed write.
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  if (run.memory_limit >= 0) {
    rlimit lim{static_cast<rlim_t>(run.memory_limit), static_cast<rlim_t>(run.memory_limit)};
    ::setrlimit(RLIMIT_AS, &lim);
  }
  if (run.user_id >= 0) {
    gid_t id = static_cast<gid_t>(run.user_id);
    // The user id goes last: once root is given up, the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(static_cast<uid_t>(id)) != 0) ::_exit(127);
  }
  std::string path = program_path(run.program);
  // execve takes null-terminated arrays of mutable pointers. These point into path, args and envs,
  // local copies that must stay alive and unchanged until the call.
  std::vector<char*> argv{path.data()};
  std::vector<std::string> args = run.args;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envs = env;
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  ::execve(path.c_str(), argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

// Opens up each directory before listing it, since a program or test may have taken its
// permissions away. A symbolic link is unlinked itself and its target left alone; a missing path
// is ignored.
void remove_tree(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    ::chmod(path.c_str(), 0700);
    if (DIR* d = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") remove_tree(path + "/" + name);
      }
      ::closedir(d);
    }
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

// Follows the shell's convention for signals: a program ended by SIGKILL, signal 9, gives 137.
int exit_code_of(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Checks about once a millisecond. On -1 the process has been neither killed nor reaped, which
// remains for the caller to do.
int wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    ::usleep(1000);
  }
  return exit_code_of(status);
}

std::string program_path(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return std::string(ETUDES_BIN_DIR) + "/" + name;
}

Result run(const Run& run) {
  Result result;
  std::string dir = scratch_dir();
  // Directories come before files so that a file's name can lie inside one, and prepare sees both.
  // mkdir makes one level, so a parent must be listed before its child.
  for (const auto& d : run.dirs) ::mkdir((dir + "/" + d).c_str(), 0755);
  for (const auto& [name, bytes] : run.files) write_file(dir + "/" + name, bytes);
  if (run.prepare) run.prepare(dir);

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  if (run.stderr_terminal) {
    // Read end: the terminal's master side; the program's end: its slave.
    if (::openpty(&err_pipe[0], &err_pipe[1], nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
  } else if (::pipe(err_pipe) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> env = environment(run);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    exec_child(run, dir, in_pipe[0], out_pipe[1], err_pipe[1], env);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ::signal(SIGPIPE, SIG_IGN);

  std::size_t written = 0;
  int in_fd = in_pipe[1];
  // Closing the write end at once lets the program read end of input instead of waiting.
  if (run.input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
  int open_outputs = 2;
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  while (open_outputs > 0) {
    // A closed descriptor is -1, which poll skips, so the slots keep their meaning: 0 output, 1
    // error output, 2 input.
    pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      result.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // Each wait lasts at most a second, after which the deadline is checked again.
    if (::poll(fds, 3, static_cast<int>(std::min<long long>(left, 1000))) < 0 && errno != EINTR) break;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
        // A hang-up can still leave data to read, so the stream ends only when read returns
        // nothing. A terminal's master side reports that end as an error on Linux, not as 0, and
        // both are handled alike.
        if (got > 0) {
          (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(got));
        } else {
          ::close(fds[i].fd);
          (i == 0 ? out_fd : err_fd) = -1;
          --open_outputs;
        }
      }
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // SIGPIPE is ignored by now, so a program that stops reading early shows up as a failed
      // write, which just ends the input.
      ssize_t put = ::write(in_fd, run.input.data() + written, run.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == run.input.size()) {
        ::close(in_fd);
        in_fd = -1;
      }
    }
  }
  // Input may still be open when both outputs have closed; closing it before the wait gives a
  // program that is still reading its end of input.
  if (in_fd >= 0) ::close(in_fd);
  if (out_fd >= 0) ::close(out_fd);
  if (err_fd >= 0) ::close(err_fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = exit_code_of(status);
  collect(dir, &result);
  remove_tree(dir);
  // A sanitizer report from the program fails the test whatever its exit code.
  if (result.err.find("Sanitizer") != std::string::npos ||
      result.err.find(": runtime error:") != std::string::npos) {
    ADD_FAILURE() << run.program << " reported:\n" << result.err;
  }
  if (result.timed_out) ADD_FAILURE() << run.program << " did not end within " << run.timeout_seconds << " s";
  return result;
}

std::string cp866(const std::string& utf8) {
  std::string out;
  etudes::cp866::Utf8Decoder decoder;
  decoder.decode(utf8, &out);
  return out;
}

// The result is a regular expression, as the address varies. The code is padded to three digits,
// so 3 becomes 003.
std::string runtime_error_pattern(int code) {
  char text[80];
  std::snprintf(text, sizeof text, "Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n", code);
  return text;
}

}  // namespace etudes::testkit
