#include "devtools/child_session.h"

#include <errno.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "storage/swap_memory.h"  // RegisterTempFile
#include "storage/swap_temp_files.h"

namespace quill {

namespace {

// CP437 text for the terminal: the characters as UTF-8, control bytes as they are.
std::string TerminalText(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F)
      out += c;
    else
      out += Cp437GlyphUtf8(b);
  }
  return out;
}

}  // namespace

TCaptureFile::~TCaptureFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TCaptureFile::Create() {
  if (fd_ >= 0) return true;
  int fd = -1;
  std::string name = MakeTempFile("", fd);
  if (fd < 0) return false;
  RegisterTempFile(name);
  Adopt(fd, std::move(name));
  return true;
}

void TCaptureFile::Adopt(int fd, std::string name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  name_ = std::move(name);
}

bool TCaptureFile::Begin() {
  complete_ = false;
  if (fd_ < 0 && !Create()) return false;
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  complete_ = true;
  return true;
}

bool TCaptureFile::Write(std::string_view bytes) {
  if (!complete_) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      complete_ = false;  // disk full, file-size limit: the capture is not usable
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string_view ChildModeReset() {
  return "\x1b[!p"  // soft reset, and what some terminals leave out of it
         "\x1b[r\x1b[?6l\x1b[4l\x1b[?7h\x1b(B\x0f"  // margins, origin, insert, wrap, charset
         "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?9l"  // mouse
         "\x1b[?2004l\x1b[?1004l"  // paste and focus reports
         "\x1b[?1l\x1b>"           // cursor keys and keypad
         "\x1b[0m\x1b[?25h";
}

TChildSession::TChildSession(TTerminalHandover& handover, TCaptureFile& capture)
    : handover_(handover), capture_(capture), screen_(25, 80) {}

void TChildSession::Show(int fd, std::string_view bytes) {
  if (fd >= 0) (void)WriteFully(fd, bytes);
}

void TChildSession::ChildOutput(std::string_view bytes) {
  screen_.Feed(bytes);
  if (capturing_) capturing_ = capture_.Write(bytes);
}

void TChildSession::TerminalResized(int rows, int cols) {
  screen_.Resize(rows, cols);
}

TExecResult TChildSession::Execute(const TExecRequest& request) {
  TExecResult result;
  TChildTerminal terminal = handover_.Terminal();
  // Started before the screen is left: a program that cannot run leaves the screen as it is.
  // Until the relay reads them, its first bytes wait on its terminal.
  TPtyChild child;
  result.error = child.Start(request.command, terminal.rows, terminal.cols,
                             terminal.hasSettings ? &terminal.settings : nullptr);
  if (result.error != 0) return result;

  handover_.Leave();
  const int out = terminal.fds.outFd;
  screen_.Resize(terminal.rows, terminal.cols);
  if (request.clearScreen) screen_.Clear();
  // The child starts on the screen the previous one left.
  Show(out, screen_.Repaint());
  if (!request.greeting.empty()) {
    const std::string text = TerminalText(request.greeting);
    Show(out, text);
    screen_.Feed(text);
  }
  capturing_ = request.capture && capture_.Begin();
  const TRelayResult relay = RelayChild(child, terminal.fds, *this);
  result.waitStatus = relay.waitStatus;
  result.captureFailed = request.capture && !capture_.Complete();
  capturing_ = false;
  // The reset homes the cursor (the scrolling region does): it goes back where the child
  // left it, so that the next run goes on from there.
  const TDosScreenImage left = screen_.Image();
  const std::string reset = std::string(ChildModeReset()) + "\x1b[" +
                            std::to_string(left.cursorY + 1) + ";" +
                            std::to_string(left.cursorX + 1) + "H";
  Show(out, reset);
  screen_.Feed(reset);
  image_ = screen_.Image();
  handover_.Enter();
  return result;
}

}  // namespace quill
