#include "platform/terminal_display.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/terminal_restore.h"

namespace quill {

// The private modes the editor changes and the terminal can save (XTSAVE) and give back
// (XTRESTORE), so that each ends as it was found.
constexpr std::string_view kSavedModes = "1036;2004;1000;1002;1006;1004";

std::string TerminalEnterModes() {
  return "\x1b[?" + std::string(kSavedModes) + "s" +  // saved before any changes
         "\x1b[?1049h"                                // alternate screen
         "\x1b[?1036h"                                // Alt sends ESC
         "\x1b[?2004h"                                // bracketed paste
         "\x1b[?1000h\x1b[?1002h\x1b[?1006h"          // mouse: buttons, drags, SGR form
         "\x1b[?1004h"                                // focus reports
         "\x1b[?25l";
}

std::string TerminalProtocolOn(TKeyProtocol protocol) {
  return protocol == TKeyProtocol::Kitty ? "\x1b[>1u" : "\x1b[>4;2m";
}

std::string TerminalLeaveModes(TKeyProtocol protocol, int cursorStyle) {
  // kitty's flags are popped; modifyOtherKeys goes back to the terminal's own setting (no
  // value: its initial one).
  std::string s = protocol == TKeyProtocol::Kitty ? "\x1b[<u" : "\x1b[>4m";
  // Reports and paste go off for a terminal that cannot restore; one that can then gives
  // back each saved mode as it was. Alt-sends-ESC is only restored: forcing it off would
  // take it from a shell that had it (VTE's default).
  s += "\x1b[?1006l\x1b[?1002l\x1b[?1000l"
       "\x1b[?2004l"
       "\x1b[?1004l";
  s += "\x1b[?" + std::string(kSavedModes) + "r";
  // The shape the terminal reported at start, else its own default.
  s += "\x1b[" + std::to_string(cursorStyle >= 0 && cursorStyle <= 6 ? cursorStyle : 0) + " q";
  s += "\x1b[0m"
       "\x1b[?25h"
       "\x1b[?1049l";
  return s;
}

std::string TerminalStartQueries() {
  return "\x1b[?u"           // kitty keyboard flags
         "\x1bP$q q\x1b\\";  // DECRQSS: the cursor shape
}

TPictureProtocol DetectPictureProtocol(const std::vector<int>& deviceAttributes) {
  auto env = [](const char* name) {
    const char* v = ::getenv(name);
    return std::string_view(v ? v : "");
  };
  if (!env("TMUX").empty() || env("TERM").starts_with("screen") || env("TERM").starts_with("tmux"))
    return TPictureProtocol::None;
  if (!env("KITTY_WINDOW_ID").empty() || env("TERM") == "xterm-kitty" ||
      env("TERM") == "xterm-ghostty" || env("TERM_PROGRAM") == "WezTerm")
    return TPictureProtocol::Kitty;
  // The first parameter is the terminal class; the rest are its features (4: sixel).
  for (size_t i = 1; i < deviceAttributes.size(); ++i)
    if (deviceAttributes[i] == 4) return TPictureProtocol::Sixel;
  return TPictureProtocol::None;
}

struct termios RawTermios(const struct termios& cooked) {
  struct termios raw = cooked;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::unique_ptr<TTerminalDisplay> TTerminalDisplay::Open(int inFd, int outFd, std::string& message,
                                                         const TTerminalOptions& options) {
  if (!::isatty(inFd) || !::isatty(outFd)) {
    message = "Quillora braucht ein Terminal: Ein- und Ausgabe sind keines.";
    return nullptr;
  }
  struct termios saved;
  if (::tcgetattr(inFd, &saved) != 0) {
    message = "Die Terminaleinstellungen sind nicht lesbar.";
    return nullptr;
  }
  InstallTerminalSignals();
  std::unique_ptr<TTerminalDisplay> d(new TTerminalDisplay(inFd, outFd, saved, options));
  if (!d->TakeTerminal(true)) {
    message = "Das Terminal l\x84\xE1t sich nicht einrichten.";
    return nullptr;
  }
  return d;
}

std::unique_ptr<TTerminalDisplay> TTerminalDisplay::OpenStdio(std::string& message,
                                                              const TTerminalOptions& options) {
  return Open(STDIN_FILENO, STDOUT_FILENO, message, options);
}

TTerminalDisplay::TTerminalDisplay(int inFd, int outFd, const struct termios& saved,
                                   const TTerminalOptions& options)
    : inFd_(inFd), outFd_(outFd), saved_(saved), options_(options), decoder_(options.keys) {}

TTerminalDisplay::~TTerminalDisplay() {
  GiveBack();
  SetBreakListener(false);
}

bool TTerminalDisplay::TakeTerminal(bool detect) {
  struct termios raw = RawTermios(saved_);
  if (::tcsetattr(inFd_, TCSAFLUSH, &raw) != 0) return false;
  active_ = true;
  SetBreakListener(true);
  // Armed before the first mode goes on, so that any end from here on restores.
  ArmTerminalRestore(outFd_, saved_, TerminalLeaveModes(protocol_, cursorStyle_));
  std::string on = TerminalEnterModes();
  if (detect) {
    // A kitty flags reply before the DA1 reply means the kitty protocol is there; the cursor
    // shape is asked before the program changes it.
    int before = decoder_.deviceAttributeReplies;
    int kittyBefore = decoder_.kittyReplies;
    WriteAll(on + TerminalStartQueries() + "\x1b[c");
    WaitForReply(decoder_.deviceAttributeReplies, options_.replyTimeoutMs);
    if (decoder_.deviceAttributeReplies > before && decoder_.kittyReplies > kittyBefore)
      protocol_ = TKeyProtocol::Kitty;
    cursorStyle_ = decoder_.cursorStyleReport;
    pictureProtocol_ = DetectPictureProtocol(decoder_.deviceAttributes);
    on.clear();
  }
  decoder_.SetKittyProtocol(protocol_ == TKeyProtocol::Kitty);
  ArmTerminalRestore(outFd_, saved_, TerminalLeaveModes(protocol_, cursorStyle_));
  WriteAll(on + TerminalProtocolOn(protocol_));
  QuerySize();
  encoder_.Invalidate();
  return true;
}

void TTerminalDisplay::GiveBack() {
  if (!active_) return;
  active_ = false;
  if (!TerminalRestoreArmed()) return;  // the emergency restore did it already
  DisarmTerminalRestore();
  // The DA1 query is a fence: its reply comes after any reply still under way, so none of
  // them lands in the shell.
  WriteAll(TerminalLeaveModes(protocol_, cursorStyle_) + "\x1b[c");
  WaitForReply(decoder_.deviceAttributeReplies, options_.replyTimeoutMs);
  ::tcsetattr(inFd_, TCSAFLUSH, &saved_);
}

void TTerminalDisplay::WaitForReply(int& counter, int timeoutMs) {
  const int before = counter;
  const uint64_t start = MonotonicMs();
  std::vector<TInputEvent> events;
  while (counter == before && !hungUp) {
    uint64_t now = MonotonicMs();
    if (now - start >= static_cast<uint64_t>(timeoutMs)) break;
    Pump(events, static_cast<int>(timeoutMs - (now - start)));
  }
  // Keys typed meanwhile are kept for the program while it owns the terminal.
  if (active_)
    for (TInputEvent& e : events) pending_.push_back(std::move(e));
}

bool TTerminalDisplay::WriteAll(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      hungUp = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool TTerminalDisplay::QuerySize() {
  struct winsize ws {};
  int w = 80, h = 25;
  if ((::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 || ::ioctl(inFd_, TIOCGWINSZ, &ws) == 0) &&
      ws.ws_col > 0 && ws.ws_row > 0) {
    w = ws.ws_col;
    h = ws.ws_row;
  }
  bool changed = w != width_ || h != height_;
  width_ = w;
  height_ = h;
  return changed;
}

bool TTerminalDisplay::SetBrightness(int fortieths) {
  // A terminal without colours has no colour registers to dim.
  const char* term = ::getenv("TERM");
  const char* noColor = ::getenv("NO_COLOR");
  if ((term && std::string_view(term) == "dumb") || (noColor && *noColor)) return false;
  encoder_.SetBrightness(fortieths);
  return true;
}

void TTerminalDisplay::Beep() {
  if (active_) WriteAll("\a");
}

void TTerminalDisplay::ShowPicture(std::string_view draw) {
  if (!active_) return;
  pictureShown_ = true;
  WriteAll("\x1b[?25l\x1b[H" + std::string(draw));
}

void TTerminalDisplay::EndPicture(std::string_view remove) {
  if (!pictureShown_) return;
  pictureShown_ = false;
  if (active_) WriteAll(remove);
  encoder_.Invalidate();
}

void TTerminalDisplay::Flush(const TScreenBuffer& buffer) {
  lastFlushBytes = 0;
  if (!active_ || pictureShown_) return;
  std::string out;
  if (buffer.Width() > width_ || buffer.Height() > height_) {
    // The terminal shrank before the program followed: draw what fits.
    TScreenBuffer clipped(std::min(buffer.Width(), width_), std::min(buffer.Height(), height_));
    for (int y = 0; y < clipped.Height(); ++y)
      for (int x = 0; x < clipped.Width(); ++x) clipped.At(x, y) = buffer.At(x, y);
    clipped.cursorX = buffer.cursorX;
    clipped.cursorY = buffer.cursorY;
    clipped.cursorShape = buffer.cursorX < clipped.Width() && buffer.cursorY < clipped.Height()
                              ? buffer.cursorShape
                              : TCursorShape::Hidden;
    encoder_.Encode(clipped, out);
  } else {
    encoder_.Encode(buffer, out);
  }
  if (out.empty()) return;
  lastFlushBytes = out.size();
  WriteAll(out);
}

void TTerminalDisplay::Pump(std::vector<TInputEvent>& out, int timeoutMs) {
  struct pollfd fds[2] = {{inFd_, POLLIN, 0}, {SignalPipeFd(), POLLIN, 0}};
  int nfds = fds[1].fd >= 0 ? 2 : 1;
  int wait = decoder_.WaitMs(MonotonicMs());
  if (wait >= 0 && (timeoutMs < 0 || wait < timeoutMs)) timeoutMs = wait;
  int r = ::poll(fds, nfds, timeoutMs);
  if (r < 0 && errno != EINTR) hungUp = true;
  if (r > 0 && nfds == 2 && (fds[1].revents & POLLIN)) {
    TSignalNotes notes = DrainSignalPipe();
    if (notes.resized && QuerySize()) {
      TInputEvent e;
      e.kind = TInputKind::Resize;
      e.width = width_;
      e.height = height_;
      out.push_back(e);
      encoder_.Invalidate();
    }
    for (int i = 0; i < notes.breaks; ++i) {
      TInputEvent e;
      e.kind = TInputKind::Break;
      out.push_back(e);
    }
  }
  if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n > 0)
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), MonotonicMs(), out);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      hungUp = true;
  }
  decoder_.Poll(MonotonicMs(), out);
}

bool TTerminalDisplay::ReadInput(std::vector<TInputEvent>& out, int timeoutMs) {
  const size_t before = out.size();
  while (!pending_.empty()) {
    out.push_back(std::move(pending_.front()));
    pending_.pop_front();
  }
  if (out.size() > before) return true;
  const uint64_t start = MonotonicMs();
  for (;;) {
    int left = timeoutMs;
    if (timeoutMs > 0) {
      uint64_t spent = MonotonicMs() - start;
      left = spent >= static_cast<uint64_t>(timeoutMs) ? 0 : static_cast<int>(timeoutMs - spent);
    }
    Pump(out, left);
    if (out.size() > before) return true;
    if (hungUp) {
      // Nobody is left to type: end as on a hang-up (the program saves what would be lost
      // first when it listens for that).
      if (!EndingRequested()) ::raise(SIGHUP);
      return false;
    }
    // The program must end: it does so at its next event reading.
    if (EndingRequested()) return false;
    if (timeoutMs == 0 || (timeoutMs > 0 && left == 0)) return false;
  }
}

void TTerminalDisplay::Suspend() {
  GiveBack();
}

void TTerminalDisplay::Resume() {
  if (active_) return;
  int w = width_, h = height_;
  // A Ctrl-C typed while the terminal was given away belonged to the child program.
  DrainSignalPipe();
  if (!TakeTerminal(false)) return;
  if (w != width_ || h != height_) {
    TInputEvent e;
    e.kind = TInputKind::Resize;
    e.width = width_;
    e.height = height_;
    pending_.push_back(e);
  }
}

void TTerminalDisplay::ShowUserScreen() {
  if (!active_) return;
  WriteAll("\x1b[?1049l");
  // Everything but the key that ends the view waits for the program.
  std::deque<TInputEvent> kept;
  std::vector<TInputEvent> events;
  bool done = false;
  while (!done && !hungUp && !EndingRequested()) {
    events.clear();
    if (!ReadInput(events, -1)) continue;
    for (TInputEvent& e : events) {
      const bool pressed = e.kind == TInputKind::Key || e.kind == TInputKind::Break ||
                           (e.kind == TInputKind::Mouse && e.mouse.action == TMouseAction::Press);
      if (!done && pressed)
        done = true;
      else if (done || e.kind != TInputKind::Mouse)
        kept.push_back(std::move(e));
    }
  }
  for (TInputEvent& e : kept) pending_.push_back(std::move(e));
  WriteAll("\x1b[?1049h");
  // Paint what the program showed before, at once.
  TScreenBuffer shown = encoder_.Shown();
  encoder_.Invalidate();
  Flush(shown);
}

}  // namespace quill
