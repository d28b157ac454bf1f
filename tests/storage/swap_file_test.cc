// The swap file: its name and place, write errors, a full disk, and deletion at every exit.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal_restore.h"
#include "swap_test_support.h"
#include "textui/run_error.h"

namespace quill {
namespace {

using swap_test::SwapFixture;

// Two blocks of this size do not fit in one page, so asking for a second one forces a new page or,
// when there is no room for one, conventional memory.
constexpr uint16_t kBig = 60000;

bool Exists(const std::string& name) {
  return ::access(name.c_str(), F_OK) == 0;
}

// The descriptor this process holds open on a file, or -1.
int OpenDescriptorOf(const std::string& name) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(dir)) {
    char link[4096];
    std::string path = std::string("/proc/self/fd/") + entry->d_name;
    // readlink adds no terminator, so one byte is kept free for it. Entries that are not links,
    // such as "." and "..", give an error and are skipped.
    ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    link[n] = '\0';
    // A file removed from its directory shows as "name (deleted)".
    if (name == link || name + " (deleted)" == link) found = std::atoi(entry->d_name);
  }
  ::closedir(dir);
  return found;
}

// "DURO", four upper-case hexadecimal digits, ".$$$".
bool IsSwapFileName(const std::string& n) {
  // The length is checked first, so n[4] to n[7] exist in the loop. "DURO0a1F.$$$" passes this
  // line and fails there on the lower-case a.
  if (n.size() != 12 || n.compare(0, 4, "DURO") != 0 || n.compare(8, 4, ".$$$") != 0) return false;
  for (size_t i = 4; i < 8; ++i)
    if (!((n[i] >= '0' && n[i] <= '9') || (n[i] >= 'A' && n[i] <= 'F'))) return false;
  return true;
}

class SwapFileTest : public SwapFixture {};

TEST_F(SwapFileTest, NameModeAndPlace) {
  Init(0, 0);
  TSwapStats stats = SwapGetStats();
  ASSERT_TRUE(stats.swapFilePresent);
  std::filesystem::path name(stats.swapFileName);
  EXPECT_EQ(name.parent_path().string(), dir_);
  EXPECT_TRUE(IsSwapFileName(name.filename().string())) << name;
  // Open, but already gone from the directory: nothing is left to delete at exit.
  EXPECT_FALSE(Exists(stats.swapFileName));
  int fd = OpenDescriptorOf(stats.swapFileName);
  ASSERT_GE(fd, 0);
  struct stat st;
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
  auto registered = RegisteredTempFiles();
  EXPECT_EQ(std::find(registered.begin(), registered.end(), stats.swapFileName), registered.end());
  // The pages still live in the open file, and the figures still report it.
  TSwapHandle h = SwapNewStr("auf der Platte");
  EXPECT_EQ(SwapGetStats().swapFileBytes, kSwapPageSize);
  EXPECT_EQ(SwapGetStr(h), "auf der Platte");
  SwapDone();
  EXPECT_EQ(OpenDescriptorOf(stats.swapFileName), -1);
}

TEST_F(SwapFileTest, TempNameFollowsTheEnvironmentAndFallsBackToTheCurrentDirectory) {
  const char* vars[] = {"TEMP", "TMP", "TMPDIR"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(vars[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
    ::unsetenv(vars[i]);
  }
  std::string sub = dir_ + "/sub";
  std::filesystem::create_directory(sub);
  struct Case {
    const char* var;
    std::string value;
    std::string expectedDir;
  };
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  // The cases cover leading blanks, a trailing slash, a plain path and a missing directory. The
  // last falls back to the current directory, which is why the test has moved into dir_.
  const Case cases[] = {{"TEMP", "  " + sub, sub},
                        {"TMP", sub + "/", sub},
                        {"TMPDIR", sub, sub},
                        {"TEMP", dir_ + "/missing", dir_}};
  for (const Case& c : cases) {
    ::setenv(c.var, c.value.c_str(), 1);
    std::string name = MakeTempName();
    ASSERT_FALSE(name.empty()) << c.var;
    EXPECT_EQ(std::filesystem::path(name).parent_path().string(), c.expectedDir) << c.value;
    EXPECT_TRUE(Exists(name));
    ::unlink(name.c_str());
    ::unsetenv(c.var);
  }
  ASSERT_EQ(::chdir(cwd), 0);
  for (int i = 0; i < 3; ++i)
    if (had[i]) ::setenv(vars[i], saved[i].c_str(), 1);
}

TEST_F(SwapFileTest, RegistryDeletesItsFiles) {
  std::string a = dir_ + "/a.tmp", b = dir_ + "/b.tmp";
  for (const std::string& n : {a, b}) ::close(::open(n.c_str(), O_CREAT | O_WRONLY, 0600));
  RegisterTempFile(a);
  RegisterTempFile(b);
  RegisterTempFile(a);  // once is enough
  DeleteTempFiles();
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_TRUE(RegisteredTempFiles().empty());
}

// Write-back of a dirty disk page into a file that refuses writes: the critical-error question
// as often as the user retries, then the fatal message.
TEST_F(SwapFileTest, WriteErrorAsksForRetryThenGivesUp) {
  Init(0, 0);
  TSwapHandle first = SwapNewStr("Seite eins");
  TSwapHandle filler, second;
  // The filler shares page 1 with the string and leaves too little room for the next block, which
  // opens page 2.
  SwapGetMem(filler, kBig);
  SwapGetMem(second, kBig);  // page 2 current and dirty
  ASSERT_EQ(SwapPageOf(second), 2u);
  int fd = OpenDescriptorOf(SwapGetStats().swapFileName);
  ASSERT_GE(fd, 0);
  int full = ::open("/dev/full", O_RDWR);
  ASSERT_GE(full, 0);
  // dup2 puts the device under the descriptor number that the swap code already uses. It goes on
  // writing as if to its file, and each write fails as on a full disk.
  ASSERT_GE(::dup2(full, fd), 0);
  ::close(full);
  // Two retries give three questions with code 10, the first and one after each retry; the refusal
  // of the third leads to the fatal message.
  hooks_.retries = 2;
  SwapPtr(first);  // page 2 must be written back first
  ASSERT_GE(hooks_.criticalCodes.size(), 3u);
  EXPECT_EQ(hooks_.criticalCodes[0], 10);
  EXPECT_EQ(hooks_.criticalCodes[2], 10);
  EXPECT_EQ(hooks_.fatal, std::vector<std::string>{kSwapFatalWriteText});
}

TEST_F(SwapFileTest, RetryAfterTheCauseIsGoneSavesThePage) {
  Init(0, 0);
  TSwapHandle first = SwapNewStr("Seite eins");
  TSwapHandle second = SwapNewStr(std::string(200, 'z'));
  TSwapHandle filler, big;
  SwapGetMem(filler, kBig);
  SwapGetMem(big, kBig);  // page 2; page 1 with both strings written back
  ASSERT_EQ(SwapPageOf(big), 2u);
  // The string lands in page 2, the page whose write fails below, so reading it back later proves
  // that the retry saved it.
  TSwapHandle late = SwapNewStr("auf Seite zwei");
  ASSERT_EQ(SwapPageOf(late), 2u);
  int fd = OpenDescriptorOf(SwapGetStats().swapFileName);
  ASSERT_GE(fd, 0);
  // The duplicate keeps the swap file open while its descriptor number points at the device; the
  // hook uses it to undo the redirection.
  int real = ::dup(fd);
  int full = ::open("/dev/full", O_RDWR);
  ASSERT_GE(::dup2(full, fd), 0);
  ::close(full);
  int asked = 0;
  TSwapHooks hooks;
  // Returning true asks for another attempt, and since the real file is back by then, the second
  // write succeeds and the question comes once.
  hooks.criticalError = [&](int, const std::string&) {
    ++asked;
    ::dup2(real, fd);  // the user freed the disk
    return true;
  };
  SetSwapHooks(hooks);
  EXPECT_EQ(SwapGetStr(first), "Seite eins");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(SwapGetStr(second), std::string(200, 'z'));
  EXPECT_EQ(SwapGetStr(late), "auf Seite zwei");
  ::close(real);
}

TEST_F(SwapFileTest, UnreadablePageReadsAsEmptyAndTakesNoNewBlocks) {
  Init(0, 0);
  TSwapHandle first = SwapNewStr("Seite eins");
  TSwapHandle filler, second;
  SwapGetMem(filler, kBig);
  SwapGetMem(second, kBig);  // page 2 current; page 1 only on disk
  ASSERT_EQ(SwapPageOf(first), 1u);
  int fd = OpenDescriptorOf(SwapGetStats().swapFileName);
  ASSERT_GE(fd, 0);
  int real = ::dup(fd);
  // Reads from /dev/null end at once, so page 1 cannot be loaded. Writes to it succeed, so writing
  // back page 2 raises no question and just the read code 11 appears.
  int empty = ::open("/dev/null", O_RDWR);
  ASSERT_GE(::dup2(empty, fd), 0);
  ::close(empty);
  hooks_.retries = 1;
  EXPECT_EQ(SwapGetStr(first), "");
  EXPECT_EQ(hooks_.criticalCodes, (std::vector<int>{11, 11}));
  EXPECT_TRUE(hooks_.runErrors.empty());
  ::dup2(real, fd);
  ::close(real);
  TSwapHandle next = SwapNewStr("neu");
  // The descriptor is good again, yet page 1 stays closed to new blocks, so that none can land on
  // contents that were never loaded.
  EXPECT_NE(SwapPageOf(next), 1u);
  EXPECT_EQ(SwapGetStr(next), "neu");
}

TEST_F(SwapFileTest, FullDiskOnATinyFileSystemFallsBackToConventionalMemory) {
  std::string small = dir_ + "/small";
  std::filesystem::create_directory(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  // The destructor also runs when an assertion leaves the test early, and MNT_DETACH works even
  // while the swap file is still open.
  struct Unmount {
    std::string dir;
    ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
  } unmount{small};
  SwapInitWith(swap_test::Config(0, 0, true, small));
  ASSERT_TRUE(SwapGetStats().swapFilePresent);
  std::vector<TSwapHandle> handles;
  for (int i = 0; i < 50; ++i) handles.push_back(SwapNewStr("Zeile " + std::to_string(i)));
  TSwapStats stats = SwapGetStats();
  EXPECT_TRUE(stats.diskFull);
  EXPECT_EQ(stats.diskPages, 0);
  EXPECT_EQ(stats.swapFileBytes, 0u);  // the failed record is gone
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(IsConventionalHandle(handles[i]));
    EXPECT_EQ(SwapGetStr(handles[i]), "Zeile " + std::to_string(i));
  }
  EXPECT_EQ(SwapFreeDisk(), 0u);
  SwapDone();
}

// Runs body in a child process and returns its wait status.
template <typename Body>
int InChild(Body body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    // The body is meant to end the process itself. If it returns, exit code 100 reports that, and
    // _exit keeps the child out of the remaining tests and the parent's exit handlers.
    body();
    ::_exit(100);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(SwapFileTest, FileSizeLimitStopsDiskPagesWithoutACrash) {
  int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The hard limit drops too, which an ordinary process cannot undo, so this has to happen in a
    // child. With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process.
    struct rlimit limit = {100000, 100000};  // room for one record only
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SwapInitWith(swap_test::Config(0, 0, true, dir_));
    TSwapHandle a, b;
    SwapGetMem(a, kBig);
    SwapGetMem(b, kBig);
    TSwapStats stats = SwapGetStats();
    // Failed expectations in the child would not reach the parent, so the checks are folded into
    // its exit code.
    bool ok = SwapPageOf(a) == 1 && IsConventionalHandle(b) && stats.diskFull &&
              stats.diskPages == 1 && SwapNewStr("noch da") != kNullSwapHandle;
    SwapDone();
    ::_exit(ok ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The swap file is gone however the process ends, SIGKILL included.
TEST_F(SwapFileTest, SwapFileIsDeletedAtEveryExit) {
  enum class End { Normal, RunError, ReportWithExitHooks, Term, Hup, Kill };
  struct Case {
    End end;
    bool exited;
    // For a normal exit this holds the exit status, otherwise the number of the signal that ended
    // the child.
    int code;
  };
  const Case cases[] = {{End::Normal, true, 0},
                        {End::RunError, true, 204},
                        {End::ReportWithExitHooks, true, 204},
                        {End::Term, false, SIGTERM},
                        {End::Hup, false, SIGHUP},
                        {End::Kill, false, SIGKILL}};
  for (const Case& c : cases) {
    // The child picks the file name and may be killed outright, so it sends the name through the
    // pipe beforehand.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    int status = InChild([&] {
      ::close(pipeFds[0]);
      // Without the fixture's hooks a run-time error ends the child instead of being recorded.
      SetSwapHooks({});
      SwapInitWith(swap_test::Config(0, 0, true, dir_));
      TSwapHandle h = SwapNewStr("x");
      std::string name = SwapGetStats().swapFileName + "\n";
      if (::write(pipeFds[1], name.data(), name.size()) < 0) ::_exit(99);
      ::close(pipeFds[1]);
      switch (c.end) {
        case End::Normal: std::exit(0);
        case End::ReportWithExitHooks:
          // A report that ends with _exit, as the program's run-time error report does.
          SetRunErrorHandler([](int code) {
            // _exit skips the usual exit processing, so the hooks have to be run by hand first.
            RunExitHooks();
            ::_exit(code);
          });
          [[fallthrough]];
        case End::RunError: {
          TSwapHandle copy = h;
          SwapDisposeStr(h);
          SwapDisposeStr(copy);  // a block freed twice: run-time error 204
          break;
        }
        case End::Term: ::raise(SIGTERM); break;
        case End::Hup: ::kill(::getpid(), SIGHUP); break;
        case End::Kill: ::kill(::getpid(), SIGKILL); break;
      }
    });
    ::close(pipeFds[1]);
    char buffer[4096] = {};
    // The child has already ended here, and what it wrote waits in the pipe. The last byte read is
    // the newline, which is dropped from the name.
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    ASSERT_GT(n, 1);
    std::string name(buffer, static_cast<size_t>(n - 1));
    if (c.exited) {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), c.code);
    } else {
      // Whatever clean-up a handler does, the process must still die from the same signal, so that
      // the parent sees the true cause.
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), c.code);
    }
    EXPECT_FALSE(Exists(name)) << name;
    // Nothing else was left in the directory either.
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << name;
  }
}

}  // namespace
}  // namespace quill
