#include "platform/pty_relay.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/clock.h"
#include "platform/terminal_restore.h"

namespace quill {

namespace {

constexpr size_t kReadChunk = 65536;
// How long the output of a child that has ended may keep arriving (grandchildren that still
// hold the terminal) before the relay stops.
constexpr int kQuietMs = 50;
constexpr uint64_t kMaxDrainMs = 1000;

// The user's terminal in raw mode for the length of a relay.
class TRawGuard {
 public:
  explicit TRawGuard(int fd) : fd_(fd) {
    if (fd_ < 0 || !::isatty(fd_) || ::tcgetattr(fd_, &saved_) != 0) {
      fd_ = -1;
      return;
    }
    struct termios raw = saved_;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ArmTerminalRestore(fd_, saved_, {});
    ::tcsetattr(fd_, TCSANOW, &raw);
  }
  ~TRawGuard() {
    if (fd_ < 0) return;
    DisarmTerminalRestore();
    ::tcsetattr(fd_, TCSANOW, &saved_);
  }
  TRawGuard(const TRawGuard&) = delete;
  TRawGuard& operator=(const TRawGuard&) = delete;

 private:
  int fd_;
  struct termios saved_ {};
};

class TRelay {
 public:
  TRelay(TPtyChild& child, const TRelayTerminal& terminal, TRelaySink& sink)
      : child_(child), in_(terminal.inFd), out_(terminal.outFd), sink_(sink) {
    buffer_.resize(kReadChunk);
  }

  TRelayResult Run() {
    TRelayResult result;
    int status = 0;
    bool ended = false;
    if (in_ < 0) EndOfInput();
    while (!ended) {
      Step(child_.ExitFd() >= 0 ? -1 : kQuietMs);
      ended = child_.Reap(status);
    }
    Drain();
    child_.CloseMaster();
    result.waitStatus = status;
    result.terminalLost = lost_;
    return result;
  }

 private:
  // One wait for anything to do, and the work that arrived.
  void Step(int timeoutMs) {
    struct pollfd fds[5];
    int n = 0;
    int masterAt = -1, inAt = -1, exitAt = -1, signalAt = -1;
    const int master = child_.MasterFd();
    if (master >= 0 && !masterEnded_) {
      masterAt = n;
      fds[n++] = {master, static_cast<short>(POLLIN | (toChild_.empty() ? 0 : POLLOUT)), 0};
    }
    if (in_ >= 0 && toChild_.size() < kReadChunk) {
      inAt = n;
      fds[n++] = {in_, POLLIN, 0};
    }
    if (child_.ExitFd() >= 0) {
      exitAt = n;
      fds[n++] = {child_.ExitFd(), POLLIN, 0};
    }
    if (SignalPipeFd() >= 0) {
      signalAt = n;
      fds[n++] = {SignalPipeFd(), POLLIN, 0};
    }
    if (masterEnded_ && exitAt < 0 && timeoutMs < 0) timeoutMs = kQuietMs;
    int r = ::poll(fds, static_cast<nfds_t>(n), timeoutMs);
    if (r <= 0) return;
    if (signalAt >= 0 && (fds[signalAt].revents & POLLIN)) Signals();
    if (masterAt >= 0 && (fds[masterAt].revents & (POLLIN | POLLHUP | POLLERR))) ReadMaster();
    if (masterAt >= 0 && (fds[masterAt].revents & POLLOUT)) WriteChild();
    if (inAt >= 0 && (fds[inAt].revents & (POLLIN | POLLHUP | POLLERR))) ReadKeyboard();
  }

  void Signals() {
    TSignalNotes notes = DrainSignalPipe();
    if (notes.resized && out_ >= 0) {
      int rows = 0, cols = 0;
      if (TerminalSizeOf(out_, rows, cols) || TerminalSizeOf(in_, rows, cols)) {
        child_.Resize(rows, cols);
        sink_.TerminalResized(rows, cols);
      }
    }
    for (int i = 0; i < notes.breaks; ++i) child_.Interrupt();
    // The editor must end (SIGTERM, SIGHUP): the child loses its terminal as well, so that
    // the run ends and the editor can save what would be lost.
    if (notes.ending) {
      child_.CloseMaster();
      masterEnded_ = true;
    }
  }

  // Reads what the child wrote (several reads gathered into one write to the screen).
  // Returns the number of bytes read.
  size_t ReadMaster() {
    const int master = child_.MasterFd();
    size_t filled = 0;
    while (filled < buffer_.size()) {
      ssize_t got = ::read(master, buffer_.data() + filled, buffer_.size() - filled);
      if (got > 0) {
        filled += static_cast<size_t>(got);
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      // EIO: every holder of the child's side has closed it.
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) masterEnded_ = true;
      break;
    }
    if (filled == 0) return 0;
    std::string_view bytes(buffer_.data(), filled);
    if (out_ >= 0 && !WriteFully(out_, bytes)) {
      out_ = -1;
      lost_ = true;
    }
    sink_.ChildOutput(bytes);
    return filled;
  }

  void WriteChild() {
    ssize_t n = ::write(child_.MasterFd(), toChild_.data(), toChild_.size());
    if (n > 0) toChild_.erase(0, static_cast<size_t>(n));
  }

  void ReadKeyboard() {
    char keys[4096];
    ssize_t n = ::read(in_, keys, sizeof keys);
    if (n > 0) {
      toChild_.append(keys, static_cast<size_t>(n));
      WriteChild();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      in_ = -1;  // nobody left to type
      EndOfInput();
    }
  }

  // Without a keyboard the child reads the end of its input (as from Ctrl-D), so a program
  // that waits for input, a shell say, ends instead of waiting for ever.
  void EndOfInput() {
    struct termios t;
    cc_t eof = 0x04;
    if (::tcgetattr(child_.MasterFd(), &t) == 0 && t.c_cc[VEOF] != 0) eof = t.c_cc[VEOF];
    toChild_ += static_cast<char>(eof);
    WriteChild();
  }

  // After the child's end: what it (or a process it left on the terminal) still writes.
  void Drain() {
    const int master = child_.MasterFd();
    if (master < 0) return;
    const uint64_t start = MonotonicMs();
    while (!masterEnded_ && MonotonicMs() - start < kMaxDrainMs) {
      if (ReadMaster() > 0) continue;
      if (masterEnded_) break;
      struct pollfd fd = {master, POLLIN, 0};
      if (::poll(&fd, 1, kQuietMs) <= 0) break;
    }
  }

  TPtyChild& child_;
  int in_, out_;
  TRelaySink& sink_;
  std::string buffer_;
  std::string toChild_;
  bool masterEnded_ = false;
  bool lost_ = false;
};

}  // namespace

bool WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {fd, POLLOUT, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    return false;
  }
  return true;
}

bool TerminalSizeOf(int fd, int& rows, int& cols) {
  struct winsize ws {};
  if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

TRelayResult RelayChild(TPtyChild& child, const TRelayTerminal& terminal, TRelaySink& sink) {
  TRawGuard raw(terminal.inFd);
  TRelay relay(child, terminal, sink);
  return relay.Run();
}

}  // namespace quill
