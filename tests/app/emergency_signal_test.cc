// The real program on a pseudo terminal: a modified text, then SIGHUP, SIGTERM or the loss of
// the terminal. The program writes a complete recovery file, leaves the file alone, gives the
// terminal back and ends by the signal; the next start offers the recovery copy.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "app_test_util.h"
#include "idle_test_util.h"

namespace quill {
namespace {

using testing::FileExistsAt;
using testing::ReadFileAt;

class TProgramOnPty {
 public:
  TProgramOnPty(const std::string& directory, const std::string& file) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(directory.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      const std::string quill = QUILL_BINARY_DIR "/bin/quill";
      ::execl(quill.c_str(), quill.c_str(), file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~TProgramOnPty() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool Started() const { return pid_ > 0 && master_ >= 0; }

  // Reads the program's output until it holds text (bounded).
  bool WaitFor(const std::string& text, int limitMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return false;
    }
    return true;
  }
  void Type(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }
  void Signal(int sig) { ::kill(pid_, sig); }
  void LoseTerminal() {
    ::close(master_);
    master_ = -1;
  }
  // Waits for the end (reading what comes meanwhile); the wait status.
  int End() {
    while (master_ >= 0 && ReadSome(10000)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }
  const std::string& Output() const { return output_; }

 private:
  bool ReadSome(int timeoutMs) {
    struct pollfd p = {master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO: the program's side is closed
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  std::string output_;
};

enum class TEnding { Hangup, Terminate, LostTerminal };

struct TEndingCase {
  const char* name;
  TEnding ending;
  int signal;  // the signal the program ends by
};

// Test lists show the case by its name.
void PrintTo(const TEndingCase& c, std::ostream* os) {
  *os << c.name;
}

class EmergencySignal : public ::testing::TestWithParam<TEndingCase> {
 protected:
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  TScratchDir dir;
};

TEST_P(EmergencySignal, ModifiedTextIsSavedCompleteAndOfferedAtTheNextStart) {
  const TEndingCase& c = GetParam();
  std::string original = "int main(void) {\n";
  for (int i = 0; i < 400; ++i) original += "  call(" + std::to_string(i) + ");\n";
  original += "}\n";
  dir.Write("main.c", original);
  {
    TProgramOnPty program(dir.path(), "main.c");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("main.c")) << c.name;
    program.Type("Q");
    ASSERT_TRUE(program.WaitFor("Qint")) << c.name;
    switch (c.ending) {
      case TEnding::Hangup: program.Signal(SIGHUP); break;
      case TEnding::Terminate: program.Signal(SIGTERM); break;
      case TEnding::LostTerminal: program.LoseTerminal(); break;
    }
    const int status = program.End();
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name << " status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
    if (c.ending == TEnding::Terminate) {
      // The terminal came back, and the user is told where the text went.
      EXPECT_NE(program.Output().find("\x1b[?1049l"), std::string::npos) << c.name;
      EXPECT_NE(program.Output().find("ungesicherter Text in " + Path("main.c.SAV")),
                std::string::npos)
          << c.name;
    }
  }
  EXPECT_EQ(ReadFileAt(Path("main.c")), original) << c.name;
  ASSERT_TRUE(FileExistsAt(Path("main.c.SAV"))) << c.name;
  EXPECT_EQ(ReadFileAt(Path("main.c.SAV")), "Q" + original) << c.name;

  // The next start offers the copy; nothing changed, so nothing is written at the end.
  TProgramOnPty again(dir.path(), "main.c");
  ASSERT_TRUE(again.Started());
  EXPECT_TRUE(again.WaitFor("Notsicherung laden?")) << c.name;
  again.Signal(SIGTERM);
  again.End();
  EXPECT_EQ(ReadFileAt(Path("main.c.SAV")), "Q" + original) << c.name;
  EXPECT_EQ(ReadFileAt(Path("main.c")), original) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Endings, EmergencySignal,
                         ::testing::Values(TEndingCase{"SIGHUP", TEnding::Hangup, SIGHUP},
                                           TEndingCase{"SIGTERM", TEnding::Terminate, SIGTERM},
                                           TEndingCase{"lost terminal", TEnding::LostTerminal,
                                                       SIGHUP}));

}  // namespace
}  // namespace quill
