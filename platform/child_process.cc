/*
 * Runs one program on a pseudo-terminal and follows it to its end. Start resolves the program,
 * opens the terminal pair and forks; the child makes the slave side its controlling terminal and
 * executes the program, while the parent waits on a pipe to learn whether that worked. After that
 * the parent holds the master side, the process id and, where the system offers it, a pidfd. Reap
 * and Wait share one stored status, so the process is collected once and its status can be asked
 * for again. An object whose program has started cannot start another.
 */
#include "platform/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace quill {

namespace {

// Directories carry execute permission too, so the test for a regular file is needed beside
// access.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Setting -1 makes a second call harmless.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#else
  (void)pid;
#endif
  return -1;
}

[[noreturn]] void ReportExecFailure(int errorFd) {
  // Saved before write can change errno. _exit then leaves without running the exit handlers or
  // flushing the buffers copied from the parent.
  int err = errno;
  (void)!::write(errorFd, &err, sizeof err);
  ::_exit(127);
}

// In the forked child: only async-signal-safe calls from here on. Reports errno through the
// close-on-exec pipe and ends when anything fails.
[[noreturn]] void ExecInChild(const char* slaveName, const struct termios* settings,
                              const struct winsize& size, const char* path, char* const argv[],
                              int errorFd) {
  auto fail = [errorFd]() { ReportExecFailure(errorFd); };
  // Signals the editor handles or ignores start as the system's defaults for the child.
  struct sigaction dfl {};
  // Ignored signals stay ignored across execve, so they must be reset explicitly; the signal mask
  // is inherited as well and is emptied below.
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Only a session leader without a terminal can take the slave as its controlling terminal. It
  // also makes the child's process group number equal its pid, which the kill calls rely on.
  if (::setsid() < 0) fail();
  int slave = ::open(slaveName, O_RDWR);
  if (slave < 0) fail();
  ::ioctl(slave, TIOCSCTTY, 0);
  if (settings) ::tcsetattr(slave, TCSANOW, settings);
  ::ioctl(slave, TIOCSWINSZ, &size);
  if (::dup2(slave, 0) < 0 || ::dup2(slave, 1) < 0 || ::dup2(slave, 2) < 0) fail();
  // If the slave itself was opened as 0, 1 or 2, it is already a standard stream and must stay
  // open.
  if (slave > 2) ::close(slave);
  // Nothing else of the editor's (swap file, capture file, the terminal) reaches the child.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
    for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::execve(path, argv, environ);
  // Reached only when execve fails. The pipe is still open, since the descriptors were marked
  // close-on-exec and not closed.
  ReportExecFailure(errorFd);
}

}  // namespace

std::string ResolveProgram(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) return std::string(name);
  const char* pathEnv = ::getenv("PATH");
  std::string_view dirs = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = dirs.find(':', start);
    std::string_view dir =
        dirs.substr(start, colon == std::string_view::npos ? dirs.npos : colon - start);
    // An empty PATH entry means the current directory: with "/bin::/usr/bin" the second candidate
    // is "./name".
    std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/";
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return {};
}

// An exit with 3 gives 3, an end by SIGINT (2) gives 130; a status that is neither gives 255.
int ExitCodeOfStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 255;
}

// Hangs up the terminal, signals the child's group and the child itself, then blocks until it has
// ended, so that no zombie remains.
TPtyChild::~TPtyChild() {
  CloseMaster();
  if (pid_ > 0 && !reaped_) {
    ::kill(-pid_, SIGHUP);
    ::kill(pid_, SIGHUP);
    Wait();
  }
  CloseFd(pidFd_);
}

int TPtyChild::Start(const TChildCommand& command, int rows, int cols,
                     const struct termios* settings) {
  if (pid_ > 0) return EBUSY;
  const std::string path = ResolveProgram(command.program);
  if (path.empty()) return ENOENT;
  struct stat st;
  // ResolveProgram returns a name with "/" unchecked, so a missing file or a directory is caught
  // here, before anything is opened.
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EACCES;

  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return errno;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    // close may overwrite errno, so it is saved first; the later error paths do the same.
    int err = errno;
    ::close(master);
    return err;
  }
  char slaveName[128];
  if (::ptsname_r(master, slaveName, sizeof slaveName) != 0) {
    int err = errno;
    ::close(master);
    return err;
  }
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows > 0 ? rows : 25);
  size.ws_col = static_cast<unsigned short>(cols > 0 ? cols : 80);

  // Everything the child needs is built before the fork.
  std::vector<std::string> strings;
  strings.reserve(command.args.size() + 1);
  strings.push_back(command.program);
  for (const std::string& a : command.args) strings.push_back(a);
  std::vector<char*> argv;
  // The pointers are taken once the vector is complete, as growing it could move the strings.
  // argv[0] is the name as given, not the resolved path.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // Both ends are close-on-exec: a successful execve closes the child's write end and the parent
  // reads 0 bytes, while a failure delivers the child's errno as one int. The parent must close
  // its own write end first, or the read would never see the end.
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    int err = errno;
    ::close(master);
    return err;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(master);
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    return err;
  }
  if (pid == 0) {
    ::close(errorPipe[0]);
    ::close(master);
    ExecInChild(slaveName, settings, size, path.c_str(), argv.data(), errorPipe[1]);
  }
  ::close(errorPipe[1]);
  int childErr = 0;
  ssize_t n;
  do {
    n = ::read(errorPipe[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  ::close(errorPipe[0]);
  pid_ = pid;
  reaped_ = false;
  if (n == static_cast<ssize_t>(sizeof childErr)) {
    ::close(master);
    // Collects the child that ended with 127; this needs pid_ set, and resetting it afterwards
    // allows another Start.
    Wait();
    pid_ = -1;
    return childErr != 0 ? childErr : ENOEXEC;
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  master_ = master;
  pidFd_ = OpenPidFd(pid);
  return 0;
}

// waitStatus is written only when the result is true. While the child runs, waitpid returns 0 and
// nothing changes.
bool TPtyChild::Reap(int& waitStatus) {
  if (pid_ <= 0) return false;
  if (!reaped_) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
      reaped_ = true;
      status_ = status;
    } else if (r < 0) {
      // Somebody else collected it (a SIGCHLD handler that reaps): count it as ended.
      reaped_ = true;
      // The layout of a wait status for exit code 255, so ExitCodeOfStatus yields 255.
      status_ = 255 << 8;
    }
  }
  if (reaped_) waitStatus = status_;
  return reaped_;
}

// Returns the stored status if the child was already collected, and 0 if there is no child.
int TPtyChild::Wait() {
  if (pid_ <= 0) return 0;
  if (!reaped_) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    reaped_ = true;
    status_ = r == pid_ ? status : 255 << 8;
  }
  return status_;
}

void TPtyChild::Resize(int rows, int cols) {
  if (master_ < 0 || rows <= 0 || cols <= 0) return;
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// The foreground group may be a job the child started, not the child's own. Without a master or an
// answer, the child's own group gets the signal.
void TPtyChild::Interrupt() {
  if (!Running()) return;
  pid_t group = master_ >= 0 ? ::tcgetpgrp(master_) : -1;
  if (group > 0)
    ::kill(-group, SIGINT);
  else
    ::kill(-pid_, SIGINT);
}

void TPtyChild::CloseMaster() {
  CloseFd(master_);
}

}  // namespace quill
