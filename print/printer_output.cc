#include "print/printer_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

extern char** environ;

namespace quill {

namespace {

// How long a device may keep the spooler waiting within one line before it counts as busy.
constexpr int kDeviceWaitMs = 100;

size_t WriteSome(int fd, std::string_view bytes, int waitMs, int& err) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitMs > 0) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, waitMs) > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
      err = (p.revents & (POLLERR | POLLHUP)) ? EIO : EAGAIN;
      return done;
    }
    err = n < 0 ? errno : EIO;
    return done;
  }
  return done;
}

// The output file of the file port.
class TFileOutput : public TPrinterOutput {
 public:
  explicit TFileOutput(std::string name) : name_(std::move(name)) {}
  ~TFileOutput() override {
    int err = 0;
    TFileOutput::Close(err);
  }
  bool IsOpen() const override { return fd_ >= 0; }
  bool Open(TOutputOpen how, int& err) override {
    if (fd_ >= 0) return true;
    if (name_.empty()) {
      err = ENOENT;
      return false;
    }
    const int mode = how == TOutputOpen::NewJob ? O_TRUNC : O_APPEND;
    fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0666);
    if (fd_ < 0) err = errno;
    return fd_ >= 0;
  }
  size_t Write(std::string_view bytes, int& err) override {
    if (fd_ < 0) {
      err = EBADF;
      return 0;
    }
    return WriteSome(fd_, bytes, 0, err);
  }
  bool Close(int& err) override {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    if (!ok) err = errno;
    fd_ = -1;
    return ok;
  }
  bool IsDevice() const override { return false; }

 private:
  std::string name_;
  int fd_ = -1;
};

// A parallel or serial device. It is never created: a missing device is a printer error. A
// serial line sends the bytes as they are (no newline translation) while the job runs.
class TDeviceOutput : public TPrinterOutput {
 public:
  explicit TDeviceOutput(std::string path) : path_(std::move(path)) {}
  ~TDeviceOutput() override {
    int err = 0;
    TDeviceOutput::Close(err);
  }
  bool IsOpen() const override { return fd_ >= 0; }
  bool Open(TOutputOpen how, int& err) override {
    (void)how;
    if (fd_ >= 0) return true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      err = errno;
      return false;
    }
    if (::isatty(fd_) && ::tcgetattr(fd_, &saved_) == 0) {
      termios raw = saved_;
      raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      terminalSaved_ = ::tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    return true;
  }
  size_t Write(std::string_view bytes, int& err) override {
    if (fd_ < 0) {
      err = EBADF;
      return 0;
    }
    return WriteSome(fd_, bytes, kDeviceWaitMs, err);
  }
  bool Close(int& err) override {
    if (fd_ < 0) return true;
    if (terminalSaved_) ::tcsetattr(fd_, TCSADRAIN, &saved_);
    terminalSaved_ = false;
    const bool ok = ::close(fd_) == 0;
    if (!ok) err = errno;
    fd_ = -1;
    return ok;
  }

 private:
  std::string path_;
  int fd_ = -1;
  termios saved_{};
  bool terminalSaved_ = false;
};

// The default printer: each job is one run of `lp -s -o raw` reading the job from a pipe.
// lp prints nothing before its input ends, so a failure anywhere means the whole job again.
class TLpOutput : public TPrinterOutput {
 public:
  explicit TLpOutput(std::string command) : command_(std::move(command)) {}
  ~TLpOutput() override { TLpOutput::Abort(); }
  bool IsOpen() const override { return pid_ > 0; }
  bool Open(TOutputOpen how, int& err) override {
    (void)how;
    if (pid_ > 0) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      err = errno;
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {command_, "-s", "-o", "raw"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // lp starts with every signal at its default and none blocked, whatever the editor set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, command_.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
      ::close(fds[1]);
      err = rc;
      return false;
    }
    pid_ = pid;
    fd_ = fds[1];
    return true;
  }
  size_t Write(std::string_view bytes, int& err) override {
    if (fd_ < 0) {
      err = EBADF;
      return 0;
    }
    // A pipe whose reader has gone answers EPIPE; the signal that comes with it is held
    // back and taken here so that it cannot end the program.
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    const size_t done = WriteSome(fd_, bytes, 0, err);
    if (done < bytes.size() && err == EPIPE) {
      timespec none{0, 0};
      while (sigtimedwait(&pipeSet, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return done;
  }
  bool Close(int& err) override {
    if (pid_ <= 0) return true;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const int status = Reap();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    err = EIO;
    return false;
  }
  void Abort() override {
    if (pid_ <= 0) return;
    // lp submits only when its input ends: killed before, it prints nothing.
    ::kill(pid_, SIGKILL);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    Reap();
  }
  TOutputFailure FailureKind() const override { return TOutputFailure::Restart; }

 private:
  int Reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<TPrinterOutput> MakePrinterOutput(uint8_t port, const std::string& outputFile,
                                                  const TPortTargets& targets) {
  if (port == 0) return std::make_unique<TLpOutput>(targets.LpCommand);
  if (port >= 1 && port <= 6) return std::make_unique<TDeviceOutput>(targets.Devices[port - 1]);
  return std::make_unique<TFileOutput>(outputFile);
}

}  // namespace quill
