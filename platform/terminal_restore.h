#pragma once
// Giving the terminal back whatever way the process ends, and the signals the terminal driver
// turns into input.
//
// Emergency restore: the terminal driver arms it with the saved terminal settings and the
// bytes that switch its modes off; EmergencyRestoreTerminal() writes those bytes and restores
// the settings. It is async-signal-safe, does its work at most once per arming, and is safe to
// call when nothing is armed.
//
// Exit hooks: AddExitHook(fn) registers a plain function (the program's "delete temporary
// files", for example) that runs once when the process ends normally (through exit() or a
// return from main) and when SIGTERM, SIGHUP or a SIGINT that ends the program arrives. Hooks
// run after the terminal has been restored, newest first, and must be async-signal-safe.
//
// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): the handler restores the terminal
// first, then calls the report set with SetFatalReport(fn) (it writes to the normal screen and
// normally ends the process with _exit and its own exit code), then any handler that was
// installed before InstallTerminalSignals, and finally ends the process by the signal. A
// program that installs its own handlers for these signals instead should call
// EmergencyRestoreTerminal() at their start.
//
// Ending requests: while an ending listener is set (the program runs its event loop and can
// save what would be lost), SIGTERM, SIGHUP and a SIGINT that is no Ctrl-Break do not end the
// process at once: the first one is noted (EndingRequested, and a byte in the signal pipe
// wakes the wait for input), further ones change nothing, and the program ends itself at its
// next event reading with EndBySignal. Should it not get there within kEndingGraceSeconds,
// the process ends as without a listener.
//
// SIGINT while a break listener is set (the terminal driver sets one while it owns the
// terminal) is Ctrl-Break: it is noted in the signal pipe and the driver delivers a Break
// event. Without a listener SIGINT ends the program like SIGTERM. SIGWINCH is noted in the
// signal pipe as well.
#include <termios.h>

#include <string_view>

namespace quill {

void ArmTerminalRestore(int fd, const struct termios& saved, std::string_view leaveBytes);
void DisarmTerminalRestore();
bool TerminalRestoreArmed();
void EmergencyRestoreTerminal();

using TExitHook = void (*)();
// False when the table of hooks is full.
[[nodiscard]] bool AddExitHook(TExitHook fn);
// Runs the hooks not run yet (also called by the handlers and at normal exit).
void RunExitHooks();

using TFatalReport = void (*)(int signal);
void SetFatalReport(TFatalReport fn);

inline constexpr unsigned kEndingGraceSeconds = 15;
void SetEndingListener(bool on);
// The signal of a pending ending request, 0 when there is none.
int EndingRequested();
// Ends the process as an ending signal does: the terminal is restored, the exit hooks run, and
// the process dies by sig.
[[noreturn]] void EndBySignal(int sig);

// Installs the handlers once; later calls do nothing.
void InstallTerminalSignals();
void SetBreakListener(bool on);

// The read end of the signal pipe (non-blocking), -1 before InstallTerminalSignals.
int SignalPipeFd();
struct TSignalNotes {
  bool resized = false;
  int breaks = 0;
  bool ending = false;  // an ending request came (EndingRequested)
};
TSignalNotes DrainSignalPipe();

}  // namespace quill
