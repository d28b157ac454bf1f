/*
 * Checks how the program ends after a run-time error: the wording of the report, the exit code and
 * the order of restoring the terminal, reporting and calling an earlier signal handler. The
 * wording is tested in-process on the list of lines. Everything that ends the process runs in a
 * forked child, whose output comes back through a pipe and whose exit code is the error number.
 * RunChild() installs the handlers before the body, so a case that needs something installed
 * earlier has to fork by itself.
 */
#include "app/runtime_error.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "textui/run_error.h"

namespace quill {
namespace {

// exitCode stays -1 if the child is ended by a signal and not by an exit, so it cannot be mistaken
// for an error number.
struct TChildResult {
  int exitCode = -1;
  std::string output;
};

// Runs body in a child process with the handlers installed; collects stdout and stderr.
template <typename F>
TChildResult RunChild(F body) {
  int pipeFd[2];
  EXPECT_EQ(::pipe(pipeFd), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFd[0]);
    ::dup2(pipeFd[1], STDOUT_FILENO);
    ::dup2(pipeFd[1], STDERR_FILENO);
    InstallRuntimeErrorHandlers();
    AddEmergencyRestore([] {
      const char m[] = "<restored>";
      (void)!::write(STDOUT_FILENO, m, sizeof m - 1);
    });
    // A body that returns leads to _exit(0), which leaves without running the exit code of the
    // test program that was copied by the fork.
    body();
    ::_exit(0);
  }
  ::close(pipeFd[1]);
  // The parent has closed its own write end by now; while it was open, read() would never report
  // the end. The pipe is emptied before waitpid(), since a child that fills it would block and
  // never exit.
  TChildResult r;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

TEST(RuntimeError, ReportLinesExact) {
  // The address is split into two halves of 16 bits, each shown as four hex digits: 0x0001ABCD
  // becomes 0001:ABCD.
  auto lines = RuntimeErrorReportLines(216, 0x0001ABCD);
  std::vector<std::string> expected = {
      "Laufzeitfehler Nummer 216 aufgetreten!",
      "",
      "Fehleradresse:  0001:ABCD",
      "",
      "Bitte melden Sie fehlerausl\x94sende Aktion, Fehleradresse und -nummer dem Autor",
      "und legen Sie eine Kopie Ihrer Dateien AUTOEXEC.BAT und CONFIG.SYS",
      "sowie einen Speicherauszug bei (\"mem /d > prn\" eingeben)!",
      "",
      "                                          Vielen Dank.",
  };
  EXPECT_EQ(lines, expected);
}

TEST(RuntimeError, HeapErrorAddsMemoryAdvice) {
  // For 203 the advice and an empty line are put in at index 4, so the request that stands there
  // in the plain report moves to index 8.
  auto lines = RuntimeErrorReportLines(203, 0);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[2], "Fehleradresse:  0000:0000");
  EXPECT_EQ(lines[4], "Speicherfehler!");
  EXPECT_EQ(lines[5],
            "Sind auf Ihrem System vor dem Start von Quillora mehr als 512 KB Speicher frei?");
  EXPECT_EQ(lines[6],
            "Entfernen Sie ansonsten unn\x94tige TSRs oder verwenden Sie einen Speichermanager.");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8],
            "Bitte melden Sie fehlerausl\x94sende Aktion, Fehleradresse und -nummer dem Autor");
}

// The address sanitizer catches faults itself and ends with its own code.
#if defined(__SANITIZE_ADDRESS__)
#define QUILL_SKIP_UNDER_ASAN() GTEST_SKIP() << "the sanitizer handles faults itself"
#else
// An empty statement, so the macro can be followed by a semicolon in both variants. The other one
// returns from the function, so it has to stand in the test body itself.
#define QUILL_SKIP_UNDER_ASAN() (void)0
#endif

TEST(RuntimeError, SignalsEndThroughTheReportWithTheirNumber) {
  QUILL_SKIP_UNDER_ASAN();
  struct Case {
    int sig;
    int code;
  } cases[] = {{SIGSEGV, 216}, {SIGBUS, 216}, {SIGFPE, 200}, {SIGILL, 216}, {SIGABRT, 227}};
  for (const auto& c : cases) {
    // The child has its own copy of the memory after the fork, so the captured signal number is
    // valid there.
    TChildResult r = RunChild([&] { ::raise(c.sig); });
    EXPECT_EQ(r.exitCode, c.code) << c.sig;
    // The terminal is restored before the report is written.
    size_t restored = r.output.find("<restored>");
    size_t report =
        r.output.find("Laufzeitfehler Nummer " + std::to_string(c.code) + " aufgetreten!");
    ASSERT_NE(restored, std::string::npos) << r.output;
    ASSERT_NE(report, std::string::npos) << r.output;
    EXPECT_LT(restored, report);
    // German letters reach the terminal as UTF-8, lines end in CR LF.
    EXPECT_NE(r.output.find("fehlerausl\xc3\xb6sende"), std::string::npos);
    EXPECT_NE(r.output.find("aufgetreten!\r\n\r\nFehleradresse:  "), std::string::npos);
  }
}

TEST(RuntimeError, RealFaultIsReported) {
  QUILL_SKIP_UNDER_ASAN();
  TChildResult r = RunChild([] {
    // volatile makes the compiler keep the write through the null pointer. Here a real instruction
    // faults, whereas the case above only raises the signal.
    volatile int* p = nullptr;
    *p = 1;
  });
  EXPECT_EQ(r.exitCode, 216);
  EXPECT_NE(r.output.find("Vielen Dank."), std::string::npos);
}

[[noreturn]] void ThrowRuntime() {
  throw std::runtime_error("x");
}
[[noreturn]] void ThrowBadAlloc() {
  throw std::bad_alloc();
}
// Nothing may catch the exception on its way out (the test framework would).
void Uncaught(void (*thrower)()) noexcept {
  // An exception that leaves a noexcept function calls std::terminate, which is how the report is
  // reached.
  thrower();
}

TEST(RuntimeError, UncaughtExceptions) {
  TChildResult a = RunChild([] { Uncaught(ThrowRuntime); });
  EXPECT_EQ(a.exitCode, 217);
  EXPECT_NE(a.output.find("Laufzeitfehler Nummer 217 aufgetreten!"), std::string::npos);
  // A failed allocation is told apart from other exceptions: it ends with 203 and brings the
  // memory advice, where the rest end with 217.
  TChildResult b = RunChild([] { Uncaught(ThrowBadAlloc); });
  EXPECT_EQ(b.exitCode, 203);
  EXPECT_NE(b.output.find("Speicherfehler!"), std::string::npos);
}

TEST(RuntimeError, ProgramRunErrorKeepsNumber) {
  // Had the call returned, RunChild() would have ended the child with 0, so 204 also shows that it
  // does not return.
  TChildResult r = RunChild([] { ReportRuntimeError(204, 0x00120034); });
  EXPECT_EQ(r.exitCode, 204);
  EXPECT_NE(r.output.find("Fehleradresse:  0012:0034"), std::string::npos);
}

TEST(RuntimeError, LibraryRunErrorsEndThroughTheReport) {
  TChildResult r = RunChild([] { RunError(kRunErrorCollectionIndex); });
  EXPECT_EQ(r.exitCode, 213);
  EXPECT_NE(r.output.find("Laufzeitfehler Nummer 213 aufgetreten!"), std::string::npos);
}

TEST(RuntimeError, EarlierHandlerStillRuns) {
  // Installing the handlers alone must not change a normal end.
  TChildResult r = RunChild([] {});
  EXPECT_EQ(r.exitCode, 0);
  int pipeFd[2];
  ASSERT_EQ(::pipe(pipeFd), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFd[1], STDOUT_FILENO);
    ::dup2(pipeFd[1], STDERR_FILENO);
    // This handler has to be in place before InstallRuntimeErrorHandlers(), which RunChild() would
    // call first. It uses write() because printf and the like may not be called from a signal
    // handler.
    std::signal(SIGFPE, [](int) {
      const char m[] = "<earlier>";
      (void)!::write(STDOUT_FILENO, m, sizeof m - 1);
    });
    InstallRuntimeErrorHandlers();
    ::raise(SIGFPE);
    ::_exit(0);
  }
  ::close(pipeFd[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 200);
  size_t report = out.find("Laufzeitfehler");
  size_t earlier = out.find("<earlier>");
  ASSERT_NE(report, std::string::npos);
  ASSERT_NE(earlier, std::string::npos);
  // The report comes first, then the earlier handler; although that one returns, the process still
  // ends with 200 and does not reach the _exit(0).
  EXPECT_LT(report, earlier);
}

}  // namespace
}  // namespace quill
