/*
 * Turns fatal signals, uncaught exceptions and reported run-time errors into one text on the
 * terminal and ends the process with the error number as its exit status.
 * InstallRuntimeErrorHandlers must run first: it finds the load base that CodeOffset subtracts and
 * sets up the three ways in. Each way marks the report as begun, runs the restore hooks so that
 * the terminal is usable again, and only then writes. An error that strikes during a report ends
 * the process at once.
 */
#include "app/runtime_error.h"

#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <new>

#include "platform/cp437.h"
#include "platform/terminal_restore.h"
#include "textui/run_error.h"

namespace quill {
namespace {

constexpr int kMaxRestore = 8;
// A fixed array of atomics lets a signal handler read the hooks without a lock or an allocation.
std::atomic<TRestoreFn> gRestore[kMaxRestore];
std::atomic<int> gRestoreCount{0};
uintptr_t gLoadBase = 0;
// Set before the hooks run, so that a fault inside a hook or the formatting cannot start a second
// report.
volatile sig_atomic_t gReporting = 0;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

// Async-signal-safe appenders into a fixed buffer.
struct TOut {
  char* buf;
  // Text beyond cap is dropped, and no final zero is written; readers must go by len.
  size_t cap, len = 0;
  void Put(const char* s) {
    while (*s && len < cap) buf[len++] = *s++;
  }
  void Char(char c) {
    if (len < cap) buf[len++] = c;
  }
  void Dec(int v) {
    char tmp[12];
    int n = 0;
    unsigned u = v < 0 ? static_cast<unsigned>(-v) : static_cast<unsigned>(v);
    // The digits come out lowest first, so 205 is stored as 5, 0, 2 and then written backwards.
    // The do loop makes 0 give one digit.
    do tmp[n++] = static_cast<char>('0' + u % 10);
    while ((u /= 10) != 0 && n < 11);
    if (v < 0) Char('-');
    while (n > 0) Char(tmp[--n]);
  }
  void Hex4(unsigned v) {
    static const char digits[] = "0123456789ABCDEF";
    // Takes the low 16 bits from the top nibble down: 1A2Fh gives 1, A, 2, F. Higher bits are
    // masked away.
    for (int shift = 12; shift >= 0; shift -= 4) Char(digits[(v >> shift) & 0xF]);
  }
};

size_t FormatReport(char* buf, size_t cap, int number, uint32_t address) {
  TOut o{buf, cap};
  o.Put("Laufzeitfehler Nummer ");
  o.Dec(number);
  o.Put(" aufgetreten!\n\nFehleradresse:  ");
  // The 32-bit offset is shown as two halves, so 1A2F3h appears as 0001:A2F3.
  o.Hex4(address >> 16);
  o.Char(':');
  o.Hex4(address & 0xFFFF);
  o.Put("\n\n");
  if (number == kRunErrorHeapOverflow) {
    o.Put(
        "Speicherfehler!\n"
        "Sind auf Ihrem System vor dem Start von Quillora mehr als 512 KB Speicher frei?\n"
        "Entfernen Sie ansonsten unn\x94tige TSRs oder verwenden Sie einen Speichermanager.\n"
        "\n");
  }
  o.Put(
      "Bitte melden Sie fehlerausl\x94sende Aktion, Fehleradresse und -nummer dem Autor\n"
      "und legen Sie eine Kopie Ihrer Dateien AUTOEXEC.BAT und CONFIG.SYS\n"
      "sowie einen Speicherauszug bei (\"mem /d > prn\" eingeben)!\n"
      "\n"
      "                                          Vielen Dank.\n");
  return o.len;
}

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // A write may take only part of the data, so the loop goes on with the rest. It gives up on an
    // error or when nothing was written.
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Writes CP437 text as UTF-8 with CR LF line ends (the terminal may still be in raw mode).
void WriteCp437(int fd, const char* text, size_t len) {
  char out[4096];
  size_t o = 0;
  for (size_t i = 0; i < len; ++i) {
    // One character adds at most 3 bytes, as a UTF-8 glyph or as CR LF, so flushing with fewer
    // than 8 bytes left keeps every write inside the buffer.
    if (o + 8 > sizeof out) {
      WriteAll(fd, out, o);
      o = 0;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out[o++] = '\r';
      out[o++] = '\n';
    } else if (c >= 0x20 && c < 0x7F) {
      out[o++] = static_cast<char>(c);
    } else {
      const char* u = Cp437GlyphUtf8(c);
      while (*u) out[o++] = *u++;
    }
  }
  WriteAll(fd, out, o);
}

[[noreturn]] void Report(int number, uint32_t address) {
  // An exit status holds 8 bits, hence the mask.
  if (gReporting) ::_exit(number & 0xFF);
  gReporting = 1;
  RunEmergencyRestore();
  static char text[2048];
  size_t n = FormatReport(text, sizeof text, number, address);
  // When standard output is redirected, the report goes to standard error and stays out of the
  // output file.
  int fd = ::isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDERR_FILENO;
  WriteAll(fd, "\r\n", 2);
  WriteCp437(fd, text, n);
  ::_exit(number & 0xFF);
}

int NumberOfSignal(int sig) {
  switch (sig) {
    case SIGFPE: return kRunErrorDivisionByZero;
    case SIGABRT: return kRunErrorAssertion;
    // SIGSEGV, SIGBUS and SIGILL share this number.
    default: return kRunErrorGeneralProtection;
  }
}

uintptr_t PcOf(void* context) {
  if (context == nullptr) return 0;
  auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  // On other processors the address is unknown and the report shows 0000:0000.
  return 0;
#endif
}

void OnSignal(int sig, siginfo_t* info, void* context) {
  uint32_t address = CodeOffset(reinterpret_cast<const void*>(PcOf(context)));
  if (!gReporting) {
    gReporting = 1;
    RunEmergencyRestore();
    static char text[2048];
    int number = NumberOfSignal(sig);
    size_t n = FormatReport(text, sizeof text, number, address);
    int fd = ::isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDERR_FILENO;
    WriteAll(fd, "\r\n", 2);
    WriteCp437(fd, text, n);
    // A handler installed before ours still runs.
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
      if (kSignals[i] != sig) continue;
      // The earlier handler runs after the report, since it may not return; if it does, the
      // process ends below. SIG_DFL and SIG_IGN are markers, not functions, and must not be
      // called.
      const struct sigaction& prev = gPrevious[i];
      if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction != nullptr) {
        prev.sa_sigaction(sig, info, context);
      } else if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL &&
                 prev.sa_handler != SIG_IGN && prev.sa_handler != nullptr) {
        prev.sa_handler(sig);
      }
    }
    ::_exit(number & 0xFF);
  }
  ::_exit(NumberOfSignal(sig) & 0xFF);
}

void OnTerminate() {
  int number = kRunErrorUnhandledException;
  // Rethrowing is the way to learn the exception's type here: bad_alloc is reported as heap
  // overflow, anything else keeps the general number. Terminate can also be called with no
  // exception active.
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      number = kRunErrorHeapOverflow;
    } catch (...) {
    }
  }
  Report(number, CodeOffset(__builtin_return_address(0)));
}

int FindLoadBase(dl_phdr_info* info, size_t, void* data) {
  // The first object listed is the program itself.
  *static_cast<uintptr_t*>(data) = info->dlpi_addr;
  // A nonzero result stops the walk after the first object.
  return 1;
}

}  // namespace

std::vector<std::string> RuntimeErrorReportLines(int number, uint32_t address) {
  char text[2048];
  size_t n = FormatReport(text, sizeof text, number, address);
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < n; ++i) {
    // A line is stored only at its line feed. The report ends with one, so no text is lost. The
    // lines stay in CP437.
    if (text[i] == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += text[i];
    }
  }
  return lines;
}

void AddEmergencyRestore(TRestoreFn fn) {
  int i = gRestoreCount.load();
  // Hooks beyond the eighth are ignored without notice.
  if (i >= kMaxRestore || fn == nullptr) return;
  // The function is stored before the count is raised, so a signal between the two steps does not
  // find a counted but empty slot.
  gRestore[i].store(fn);
  gRestoreCount.store(i + 1);
}

void RunEmergencyRestore() {
  // The terminal first, then the exit hooks (temporary files), then our own, latest first.
  EmergencyRestoreTerminal();
  RunExitHooks();
  for (int i = gRestoreCount.load() - 1; i >= 0; --i)
    if (TRestoreFn fn = gRestore[i].load()) fn();
}

uint32_t CodeOffset(const void* pc) {
  uintptr_t p = reinterpret_cast<uintptr_t>(pc);
  // With base 400000h, address 401234h becomes 1234h. An address below the base is not shifted,
  // and only the low 32 bits are kept.
  return static_cast<uint32_t>(p >= gLoadBase ? p - gLoadBase : p);
}

void InstallRuntimeErrorHandlers() {
  dl_iterate_phdr(FindLoadBase, &gLoadBase);
  // A stack overflow leaves no room for a handler on the normal stack, so the signals run on this
  // one. It is registered only for the calling thread.
  static char altStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  ::sigaltstack(&ss, nullptr);
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = OnSignal;
    // SA_RESETHAND puts the default action back on entry, so the same signal raised again does not
    // come back to OnSignal.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    ::sigaction(kSignals[i], &sa, &gPrevious[i]);
  }
  // A file-size limit makes writes fail with EFBIG, which the savers report as a full disk,
  // instead of ending the process.
  ::signal(SIGXFSZ, SIG_IGN);
  std::set_terminate(OnTerminate);
  SetRunErrorHandler([](int code) { Report(code, CodeOffset(__builtin_return_address(0))); });
}

void ReportRuntimeError(int number, uint32_t address) {
  // Address 0 means that none was given. The caller's address has to be taken here, because inside
  // Report it would point into this function.
  if (address == 0) address = CodeOffset(__builtin_return_address(0));
  Report(number, address);
}

}  // namespace quill
