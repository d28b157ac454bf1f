// Child programs on a pseudo-terminal of their own, relayed without a shell in between.
#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "gtest/gtest.h"
#include "platform/pty_relay.h"

namespace quill {
namespace {

// Gathers what the relay delivers. The callback gets the whole text so far rather than the newest
// piece, so a word split over two deliveries is still found by a plain search.
class TCollect : public TRelaySink {
 public:
  void ChildOutput(std::string_view bytes) override {
    text.append(bytes);
    if (onOutput) onOutput(text);
  }
  std::string text;
  std::function<void(const std::string&)> onOutput;
};

// The -1 values mark what was not reached: when the start fails, start holds the error number,
// exitCode stays -1 and output stays empty.
struct TRun {
  int start = -1;
  int exitCode = -1;
  std::string output;
};

// Starts the program, relays it to its end and turns the raw wait status into an exit code. There
// is no shell in between, so args arrive as separate strings. Callers check start first, because
// the other fields mean nothing after a failed start.
TRun RunChild(const std::string& program, std::vector<std::string> args, int rows = 25,
              int cols = 80, TRelayTerminal terminal = {}) {
  TRun run;
  TPtyChild child;
  run.start = child.Start({program, std::move(args)}, rows, cols, nullptr);
  if (run.start != 0) return run;
  TCollect sink;
  TRelayResult r = RelayChild(child, terminal, sink);
  run.exitCode = ExitCodeOfStatus(r.waitStatus);
  run.output = sink.text;
  return run;
}

class TScratch {
 public:
  TScratch() {
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array and not a pointer to a literal.
    char tmpl[] = "/tmp/quill_child_XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TScratch() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

TEST(ChildProcess, ArgumentsReachTheChildUnchangedAndNothingRuns) {
  TScratch dir;
  // Through a shell, these strings would create files, run id, split at the blank or lose their
  // quotes. The two touch targets lie in the scratch directory, where their absence can be checked
  // afterwards.
  const std::string odd[] = {"a;touch " + dir.path + "/PWNED.c", "$(touch " + dir.path + "/X)",
                             "with blank", "`id`", "'q'\"q\""};
  for (const std::string& arg : odd) {
    TRun run = RunChild("printf", {"[%s]\n", arg});
    ASSERT_EQ(run.start, 0);
    // printf writes a bare LF; the CR in front of it comes from the output processing of the
    // child's terminal.
    EXPECT_EQ(run.output, "[" + arg + "]\r\n") << arg;
  }
  EXPECT_NE(::access((dir.path + "/PWNED.c").c_str(), F_OK), 0);
  EXPECT_NE(::access((dir.path + "/X").c_str(), F_OK), 0);
}

TEST(ChildProcess, StandardErrorIsRelayedAndExitCodesAreKept) {
  TRun run = RunChild("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  ASSERT_EQ(run.start, 0);
  // Both streams lead to the same terminal, so the two lines arrive in the order they were
  // written.
  EXPECT_EQ(run.output, "out\r\nerr\r\n");
  EXPECT_EQ(run.exitCode, 3);
  TRun killed = RunChild("/bin/sh", {"-c", "kill -TERM $$"});
  // A child ended by a signal is reported the way a shell does it, as 128 plus the signal number:
  // 143 for SIGTERM.
  EXPECT_EQ(killed.exitCode, 128 + 15);
}

TEST(ChildProcess, TheChildSeesATerminalOfTheScreensSize) {
  TRun run =
      RunChild("/bin/sh", {"-c", "test -t 0 && test -t 1 && test -t 2 && stty size"}, 43, 132);
  // stty prints rows before columns, the order of RunChild's parameters. The && chain stops at the
  // first descriptor that is no terminal, and the exit code would then not be 0.
  ASSERT_EQ(run.start, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "43 132\r\n");
}

TEST(ChildProcess, MissingAndUnrunnableProgramsReportTheirError) {
  TScratch dir;
  const std::string plain = dir.path + "/plain";
  std::ofstream(plain) << "data\n";
  ::chmod(plain.c_str(), 0644);
  TPtyChild a, b, c, d;
  // A path containing a slash and a bare name looked up in PATH both give ENOENT when nothing is
  // found. A file without execute permission and a directory do exist, so they give EACCES.
  EXPECT_EQ(a.Start({dir.path + "/nothing", {}}, 25, 80, nullptr), ENOENT);
  EXPECT_EQ(b.Start({"no-such-program-anywhere", {}}, 25, 80, nullptr), ENOENT);
  EXPECT_EQ(c.Start({plain, {}}, 25, 80, nullptr), EACCES);
  EXPECT_EQ(d.Start({dir.path, {}}, 25, 80, nullptr), EACCES);
}

TEST(ChildProcess, ResolveProgramSearchesPath) {
  EXPECT_EQ(ResolveProgram("sh").substr(ResolveProgram("sh").size() - 3), "/sh");
  // A name with a slash is returned as it stands, without a check that it exists. An empty result
  // means not found, and an empty name gives the same.
  EXPECT_EQ(ResolveProgram("./x"), "./x");
  EXPECT_EQ(ResolveProgram("no-such-program-anywhere"), "");
  EXPECT_EQ(ResolveProgram(""), "");
}

TEST(ChildProcess, InterruptReachesTheForegroundGroup) {
  TPtyChild child;
  // The script prints ready after its trap is set. An interrupt sent earlier would end the shell
  // by the signal instead of giving exit code 7.
  ASSERT_EQ(
      child.Start({"/bin/sh",
                   {"-c", "trap 'echo got; exit 7' INT; echo ready; while :; do sleep 0.02; done"}},
                  25, 80, nullptr),
      0);
  TCollect sink;
  bool sent = false;
  sink.onOutput = [&](const std::string& text) {
    // The text still contains ready on later calls, so the flag keeps the interrupt to a single
    // one.
    if (!sent && text.find("ready") != std::string::npos) {
      sent = true;
      child.Interrupt();
    }
  };
  TRelayResult r = RelayChild(child, {}, sink);
  EXPECT_EQ(ExitCodeOfStatus(r.waitStatus), 7);
  EXPECT_NE(sink.text.find("got"), std::string::npos);
}

TEST(ChildProcess, TypedKeysReachTheChild) {
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  // Six bytes fit into the pipe's buffer, so the write does not block with no reader yet. With the
  // write end closed, the relay finds the end of the input after this line.
  ASSERT_EQ(::write(keys[1], "hello\n", 6), 6);
  ::close(keys[1]);
  // The first descriptor of the terminal pair is the keyboard and the second the screen; -1 leaves
  // that side out.
  TRun run = RunChild("/bin/sh", {"-c", "read line; echo \"<$line>\""}, 25, 80, {keys[0], -1});
  ::close(keys[0]);
  EXPECT_EQ(run.exitCode, 0);
  // The child's terminal echoes what was typed, then the child answers.
  EXPECT_NE(run.output.find("<hello>"), std::string::npos) << run.output;
}

TEST(ChildProcess, WithoutAKeyboardTheChildReadsTheEndOfItsInput) {
  // An interactive shell and cat would otherwise wait for ever.
  TRun shell = RunChild("/bin/sh", {"-i"});
  EXPECT_EQ(shell.start, 0);
  // The shell leaves with 0 because it reads an end of input, not because a signal stopped it.
  EXPECT_EQ(shell.exitCode, 0);
  TRun cat = RunChild("/bin/cat", {});
  EXPECT_EQ(cat.exitCode, 0);
}

TEST(ChildProcess, LargeOutputArrivesCompletely) {
  // 4000000 bytes are 363636 whole lines of 11 bytes and 4 bytes of a cut line, so 363636 * 12 + 4
  // = 4363636 bytes are expected. A relay that stopped as soon as the child exited could lose the
  // tail.
  TRun run = RunChild("/bin/sh", {"-c", "yes 0123456789 | head -c 4000000"});
  EXPECT_EQ(run.exitCode, 0);
  // Each line "0123456789\n" reaches the relay as 12 bytes (the terminal adds CR).
  EXPECT_EQ(run.output.size(), 4000000u / 11 * 12 + 4000000u % 11);
}

TEST(ChildProcess, OutputGoesToTheScreenAsWell) {
  int screen[2];
  ASSERT_EQ(::pipe(screen), 0);
  TRun run = RunChild("/bin/echo", {"shown"}, 25, 80, {-1, screen[1]});
  ::close(screen[1]);
  char buf[64];
  // The child has ended and the write end is closed, so this read returns even if nothing arrived.
  // The 7 bytes waited in the pipe's buffer meanwhile.
  ssize_t n = ::read(screen[0], buf, sizeof buf);
  ::close(screen[0]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "shown\r\n");
  EXPECT_EQ(run.output, "shown\r\n");
}

}  // namespace
}  // namespace quill
