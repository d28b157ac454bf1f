#pragma once
// Test support: runs a real program on a pseudo-terminal, as the editor runs a child program,
// so that compilers colour their messages, and returns what it wrote.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace quill::testing {

struct TPtyRun {
  std::string bytes;  // standard output and standard error as the terminal got them
  int exitCode = -1;
};

// Runs argv[0] (found through PATH) in directory on a terminal of 80 x 25 with TERM set to a
// colour terminal.
inline TPtyRun RunOnPty(const std::vector<std::string>& argv, const std::string& directory) {
  TPtyRun run;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return run;
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  char buf[4096];
  while (true) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      run.bytes.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO once the child side is closed
  }
  close(master);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Whether a program can be found through PATH.
inline bool ProgramAvailable(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace quill::testing
