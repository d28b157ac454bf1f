// Saving past a file-size limit in the running program: the program's own signal set-up keeps
// it alive, the user sees the full-disk message, and the file on disk keeps its old bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/runtime_error.h"
#include "app_test_util.h"
#include "platform/headless_display.h"

namespace quill {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Child exit codes.
enum : int { kChildOk = 0, kNoLimit = 2, kNoMessage = 3, kStillRunning = 4 };

TEST(FileLimitIntegration, SaveOverTheLimitShowsTheDiskFullMessage) {
  TScratchDir dir;
  std::string original;
  for (int i = 0; i < 3000; ++i) original += "Zeile " + std::to_string(i) + "\r\n";
  ASSERT_GT(original.size(), 20000u);
  dir.Write("big.txt", original);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallRuntimeErrorHandlers();
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 20000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kNoLimit);
    THeadlessDisplay display(80, 25);
    bool message = false;
    {
      TEditorApp app(display, {"big.txt"});
      display.PushKey('x');
      display.PushKey(kbF2);
      display.PushCheckpoint(
          [&] { message = display.Text().find("Datentr\x84ger voll?") != std::string::npos; });
      display.PushKey(kbEnter);
      app.Run();
    }
    ::_exit(message ? kChildOk : kNoMessage);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), kChildOk);
  EXPECT_EQ(ReadAll(dir.path() + "/big.txt"), original) << "the old file is kept";
  ConfigFiles() = TConfigFiles();
}

}  // namespace
}  // namespace quill
