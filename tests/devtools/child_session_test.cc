// Real child programs through the session: relay, capture file, kept screen, greeting.
#include "devtools/child_session.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "devtools/program_output.h"
#include "gtest/gtest.h"

namespace quill {
namespace {

// Stands in for the editor's terminal. It reports a size and an output descriptor that a test can
// set, and it logs when the session leaves and re-enters the editor's screen.
class TFakeHandover : public TTerminalHandover {
 public:
  TChildTerminal Terminal() override {
    TChildTerminal t;
    t.fds.outFd = screenFd;
    t.rows = rows;
    t.cols = cols;
    return t;
  }
  void Leave() override { log.push_back("leave"); }
  void Enter() override { log.push_back("enter"); }
  int screenFd = -1;
  int rows = 25, cols = 80;
  std::vector<std::string> log;
};

// RowText pads a row with blanks up to the screen width, so comparisons need the text without
// them.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// session is built from handover and capture and has to be declared after them, because members
// are initialised in the order of their declaration.
class ChildSession : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(capture.Create()); }
  TExecResult Run(const std::string& script, bool captureOn = false, bool clear = false) {
    TExecRequest r;
    r.command = {"/bin/sh", {"-c", script}};
    r.capture = captureOn;
    r.clearScreen = clear;
    return session.Execute(r);
  }
  TFakeHandover handover;
  TCaptureFile capture;
  TChildSession session{handover, capture};
};

TEST_F(ChildSession, CapturesStandardOutputAndErrorAndKeepsTheScreen) {
  TExecResult r = Run("echo 'first line'; echo 'an error' >&2; exit 4", true);
  EXPECT_EQ(r.error, 0);
  // The exit code is in the upper byte of the wait status.
  EXPECT_EQ(r.waitStatus >> 8, 4);
  EXPECT_FALSE(r.captureFailed);
  EXPECT_EQ(handover.log, (std::vector<std::string>{"leave", "enter"}));
  TProgramOutput out;
  ASSERT_EQ(ReadCapturedOutputFd(capture.Fd(), out), TOutputRead::Ok);
  EXPECT_EQ(out.Lines(), (std::vector<std::string>{"first line", "an error"}));
  const TDosScreenImage& image = session.Image();
  EXPECT_EQ(Trimmed(image.RowText(0)), "first line");
  EXPECT_EQ(Trimmed(image.RowText(1)), "an error");
  // Two finished lines leave the cursor at the start of the third row, which is row 2.
  EXPECT_EQ(image.cursorY, 2);
}

TEST_F(ChildSession, TheNextRunStartsWhereTheLastEndedUnlessCleared) {
  Run("echo one");
  Run("echo two", true);
  EXPECT_EQ(Trimmed(session.Image().RowText(0)), "one");
  EXPECT_EQ(Trimmed(session.Image().RowText(1)), "two");
  // Each redirected run overwrites the capture file.
  TProgramOutput out;
  ASSERT_EQ(ReadCapturedOutputFd(capture.Fd(), out), TOutputRead::Ok);
  EXPECT_EQ(out.Lines(), (std::vector<std::string>{"two"}));
  Run("echo three", false, true);
  EXPECT_EQ(Trimmed(session.Image().RowText(0)), "three");
  // The empty row shows that the clear removed "two" and not just the row that was written again.
  EXPECT_EQ(Trimmed(session.Image().RowText(1)), "");
}

TEST_F(ChildSession, AProgramThatCannotStartLeavesTheScreenAlone) {
  TExecRequest r;
  r.command = {"/no/such/program", {}};
  EXPECT_EQ(session.Execute(r).error, ENOENT);
  // An empty log means that the editor's screen was not left at all, so there is nothing to
  // restore.
  EXPECT_TRUE(handover.log.empty());
}

TEST_F(ChildSession, WritesTheScreenTheGreetingAndTheModeReset) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  // The pipe takes the place of the screen. Nobody reads it before Execute returns, so the output
  // has to fit into the pipe's buffer. Its write end is still open during the read loop below; the
  // loop ends because the read end does not block and read fails once the pipe is empty.
  handover.screenFd = pipeFds[1];
  TExecRequest r;
  r.command = {"/bin/sh", {"-c", "echo 'in the shell'"}};
  r.greeting =
      "Geben Sie exit ein, um zu Quillora Editor zur\x81"
      "ckzukehren...\r\n";
  session.Execute(r);
  std::string shown;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) shown.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  const size_t repaint = shown.find("\x1b[2J");
  // The screen gets UTF-8: the byte 81 of the greeting arrives as C3 BC.
  const size_t greeting = shown.find(
      "zur\xC3\xBC"
      "ckzukehren");
  // echo ends its line with a bare newline; the CR in front of it comes from the child's terminal.
  const size_t child = shown.find("in the shell\r\n");
  const size_t reset = shown.find(ChildModeReset());
  EXPECT_LT(repaint, greeting);
  EXPECT_LT(greeting, child);
  EXPECT_LT(child, reset);
  // find returns the largest size_t for a missing text, so the comparison above would also pass
  // without a reset. This line rules that out.
  EXPECT_NE(reset, std::string::npos);
  // The kept screen holds the greeting in code page 437.
  EXPECT_EQ(Trimmed(session.Image().RowText(0)),
            "Geben Sie exit ein, um zu Quillora Editor zur\x81"
            "ckzukehren...");
  EXPECT_EQ(Trimmed(session.Image().RowText(1)), "in the shell");
}

TEST_F(ChildSession, TheChildsTerminalHasTheScreensSize) {
  handover.rows = 30;
  handover.cols = 100;
  Run("stty size");
  EXPECT_EQ(session.Image().rows, 30);
  EXPECT_EQ(session.Image().cols, 100);
  EXPECT_EQ(Trimmed(session.Image().RowText(0)), "30 100");
}

// A capture file that cannot take the whole output counts as failed; the run itself and the
// kept screen are not affected.
TEST(ChildSessionLimits, ACaptureCutByAFileSizeLimitIsReported) {
  // A file size limit holds for a whole process and, once lowered this way, could not be raised
  // again without privileges. The forked process takes it instead of the test program. SIGXFSZ is
  // ignored there so that a write past the limit fails with an error and does not kill the
  // process.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TFakeHandover handover;
    TCaptureFile capture;
    if (!capture.Create()) ::_exit(10);
    TChildSession session(handover, capture);
    TExecRequest r;
    // 2000 lines of 5 bytes are 10000 bytes, more than the 4096 the capture file can take. "last"
    // comes after the cut, so finding it on the screen shows that the relay went on.
    r.command = {"/bin/sh", {"-c", "yes line | head -n 2000; echo last"}};
    r.capture = true;
    TExecResult result = session.Execute(r);
    // "last" ended its line, so it stands in the row above the cursor.
    const bool screenOk =
        session.Image().RowText(session.Image().cursorY - 1).rfind("last", 0) == 0;
    ::unlink(capture.Name().c_str());
    ::_exit(result.error == 0 && result.captureFailed && screenOk ? 0 : 11);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 10 means that the capture file could not be created, 11 that one of the three conditions did
  // not hold.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quill
