/*
 * Gives the terminal back on normal exit, on an ending or fatal signal, and when the grace alarm
 * fires. Arming copies the descriptor, settings and leave bytes into static storage, where a
 * signal handler finds them without allocating. Each of these routes runs the restore, and all but
 * the fatal one then run the exit hooks. Signals the program wants to handle itself become single
 * letters in a non-blocking pipe, which DrainSignalPipe folds into a TSignalNotes.
 */
#include "platform/terminal_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quill {
namespace {

constexpr size_t kMaxLeaveBytes = 512;
char gLeave[kMaxLeaveBytes];
size_t gLeaveLength = 0;
struct termios gSaved;
int gFd = -1;
// Guards the four variables above: they change only while this is false.
std::atomic<bool> gArmed{false};

constexpr int kMaxHooks = 16;
std::atomic<TExitHook> gHooks[kMaxHooks];
std::atomic<int> gHookCount{0};

std::atomic<TFatalReport> gFatalReport{nullptr};
std::atomic<bool> gBreakListener{false};
std::atomic<bool> gEndingListener{false};
// Zero until an ending signal is taken over by the listener; the first one stays for good.
std::atomic<int> gEndingSignal{0};
int gPipe[2] = {-1, -1};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction gPreviousFatal[sizeof kFatalSignals / sizeof kFatalSignals[0]];

// Runs inside handlers, so it keeps errno for the interrupted code. When the pipe is full the
// letter is dropped instead of blocking.
void Note(char c) {
  int saved = errno;
  if (gPipe[1] >= 0) {
    ssize_t r = ::write(gPipe[1], &c, 1);
    (void)r;
  }
  errno = saved;
}

// A signal is blocked while its handler runs, so it must be unblocked for raise to kill at once.
// The parent then sees a death by signal; the exit code, 143 for SIGTERM (15), is only the
// fallback.
[[noreturn]] void DieBySignal(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void OnEnding(int sig) {
  if (sig == SIGINT && gBreakListener.load()) {
    Note('B');
    return;
  }
  if (gEndingListener.load()) {
    int none = 0;
    // Only the first signal swaps out the zero and starts the alarm, so repeated ones cannot
    // prolong the grace period.
    if (gEndingSignal.compare_exchange_strong(none, sig)) {
      Note('E');
      // The program ends itself; should it hang, the alarm ends it.
      ::alarm(kEndingGraceSeconds);
    }
    return;
  }
  EmergencyRestoreTerminal();
  RunExitHooks();
  DieBySignal(sig);
}

void OnGraceOver(int) {
  const int sig = gEndingSignal.load();
  EmergencyRestoreTerminal();
  RunExitHooks();
  DieBySignal(sig != 0 ? sig : SIGTERM);
}

void OnWinch(int) {
  Note('W');
}

void OnFatal(int sig, siginfo_t* info, void* context) {
  // The terminal goes back first, so that the report runs with the user's own settings in force.
  EmergencyRestoreTerminal();
  if (TFatalReport report = gFatalReport.load()) report(sig);
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    if (kFatalSignals[i] != sig) continue;
    const struct sigaction& prev = gPreviousFatal[i];
    // The flag tells which member of the handler union is valid.
    if (prev.sa_flags & SA_SIGINFO) {
      if (prev.sa_sigaction != nullptr) prev.sa_sigaction(sig, info, context);
    } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
      prev.sa_handler(sig);
    }
  }
  DieBySignal(sig);
}

void AtExit() {
  EmergencyRestoreTerminal();
  RunExitHooks();
}

void RegisterAtExit() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(AtExit);
}

}  // namespace

void ArmTerminalRestore(int fd, const struct termios& saved, std::string_view leaveBytes) {
  gArmed.store(false);
  gFd = fd;
  gSaved = saved;
  gLeaveLength = leaveBytes.size() < kMaxLeaveBytes ? leaveBytes.size() : kMaxLeaveBytes;
  if (gLeaveLength > 0) std::memcpy(gLeave, leaveBytes.data(), gLeaveLength);  // data() may be null
  gArmed.store(true);
  RegisterAtExit();
}

void DisarmTerminalRestore() {
  gArmed.store(false);
}

bool TerminalRestoreArmed() {
  return gArmed.load();
}

void EmergencyRestoreTerminal() {
  // The exchange lets one caller through per arming; later calls do nothing.
  if (!gArmed.exchange(false)) return;
  int saved = errno;
  size_t done = 0;
  while (done < gLeaveLength) {
    ssize_t n = ::write(gFd, gLeave + done, gLeaveLength - done);
    if (n < 0 && errno == EINTR) continue;
    // Giving up on the bytes still leaves the settings to be restored below.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::tcsetattr(gFd, TCSAFLUSH, &gSaved);
  errno = saved;
}

bool AddExitHook(TExitHook fn) {
  if (fn == nullptr) return false;
  int i = gHookCount.load();
  if (i >= kMaxHooks) return false;
  // The slot is filled before the count grows, so RunExitHooks never counts an unset entry.
  gHooks[i].store(fn);
  gHookCount.store(i + 1);
  RegisterAtExit();
  return true;
}

// Runs the newest hook first. The count stays, so emptied slots are not used again.
void RunExitHooks() {
  // Each hook is taken out of the table before it runs, so none runs twice even when a
  // signal arrives while the hooks run at exit.
  for (int i = gHookCount.load() - 1; i >= 0; --i)
    if (TExitHook fn = gHooks[i].exchange(nullptr)) fn();
}

void SetFatalReport(TFatalReport fn) {
  gFatalReport.store(fn);
}

void InstallTerminalSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) gPipe[0] = gPipe[1] = -1;

  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = OnWinch;
  ::sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = OnEnding;
  for (int sig : kEndingSignals) ::sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnGraceOver;
  ::sigaction(SIGALRM, &sa, nullptr);

  struct sigaction fatal;
  std::memset(&fatal, 0, sizeof fatal);
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO;
  fatal.sa_sigaction = OnFatal;
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &fatal, &gPreviousFatal[i]);
  RegisterAtExit();
}

void SetBreakListener(bool on) {
  gBreakListener.store(on);
}

void SetEndingListener(bool on) {
  gEndingListener.store(on);
}

int EndingRequested() {
  return gEndingSignal.load();
}

void EndBySignal(int sig) {
  ::alarm(0);
  EmergencyRestoreTerminal();
  RunExitHooks();
  DieBySignal(sig);
}

int SignalPipeFd() {
  return gPipe[0];
}

// Reads until the pipe is empty. Resizes merge into one flag while breaks are counted: "WBWB"
// gives resized and two breaks.
TSignalNotes DrainSignalPipe() {
  TSignalNotes notes;
  if (gPipe[0] < 0) return notes;
  char buf[64];
  for (;;) {
    ssize_t n = ::read(gPipe[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') notes.resized = true;
      if (buf[i] == 'B') ++notes.breaks;
      if (buf[i] == 'E') notes.ending = true;
    }
  }
  return notes;
}

}  // namespace quill
