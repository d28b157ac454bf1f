// Ending requests: with a listener, SIGTERM and SIGHUP are noted (the first one counts) and
// wake the wait for input instead of ending the process; EndBySignal then ends it by that
// signal. Run in a child process, whose signal handlers are its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal_restore.h"

namespace quill {
namespace {

TEST(EndingRequest, NotedOnceThenTheProcessEndsByTheFirstSignal) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    InstallTerminalSignals();
    SetEndingListener(true);
    if (EndingRequested() != 0) ::_exit(10);
    ::raise(SIGTERM);
    if (EndingRequested() != SIGTERM) ::_exit(11);
    // The byte in the signal pipe wakes a wait for input.
    struct pollfd p = {SignalPipeFd(), POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) ::_exit(12);
    if (!DrainSignalPipe().ending) ::_exit(13);
    ::raise(SIGHUP);  // a second request changes nothing
    if (EndingRequested() != SIGTERM) ::_exit(14);
    EndBySignal(EndingRequested());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(EndingRequest, WithoutAListenerTheSignalEndsTheProcessAtOnce) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    InstallTerminalSignals();
    ::raise(SIGHUP);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

}  // namespace
}  // namespace quill
