#pragma once
// A TPtyChild is a program started on a pseudo-terminal of its own, without a shell in
// between: the argument vector reaches it exactly as given. The child is the leader of a new
// session whose controlling terminal is the pseudo-terminal, so Ctrl-C typed into it (or
// Interrupt) reaches the child's foreground process group and never the editor.
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct TChildCommand {
  std::string program;            // a path, or a name looked up in PATH
  std::vector<std::string> args;  // the arguments after argv[0]
};

// The full path of a program: a name with "/" stays as it is, another is looked up in the
// directories of PATH (the first executable regular file). Empty when none is found.
std::string ResolveProgram(std::string_view name);

// The exit code of a wait status as a shell reports it: the code, or 128 + the signal.
int ExitCodeOfStatus(int waitStatus);

class TPtyChild {
 public:
  TPtyChild() = default;
  ~TPtyChild();
  TPtyChild(const TPtyChild&) = delete;
  TPtyChild& operator=(const TPtyChild&) = delete;

  // Starts the program on a new pseudo-terminal of rows x cols whose line settings are
  // `settings` (null: the system's defaults). 0 when the program runs; otherwise an errno:
  // ENOENT when it does not exist, EACCES when it may not be run, ENOEXEC and the like when
  // it cannot be run, or the error of setting up the terminal.
  [[nodiscard]] int Start(const TChildCommand& command, int rows, int cols,
                          const struct termios* settings);

  bool Running() const { return pid_ > 0 && !reaped_; }
  pid_t Pid() const { return pid_; }
  // The editor's side of the terminal (non-blocking), -1 before Start.
  int MasterFd() const { return master_; }
  // Readable once the child has ended (a pidfd); -1 when the system has none, then the
  // caller polls Reap.
  int ExitFd() const { return pidFd_; }

  // Collects the child's end without waiting: true with the wait status once it ended.
  [[nodiscard]] bool Reap(int& waitStatus);
  // Waits for the end and returns the wait status.
  int Wait();

  // Tells the child its terminal's new size (it gets SIGWINCH).
  void Resize(int rows, int cols);
  // Ctrl-Break: SIGINT to the terminal's foreground process group.
  void Interrupt();
  // Closes the editor's side; processes still on the terminal get SIGHUP, as when a
  // terminal window closes.
  void CloseMaster();

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int pidFd_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace quill
