#pragma once
// Relaying a child program's pseudo-terminal to the user's terminal, as `script` does: what
// the user types goes to the child, what the child writes (standard output and standard error
// alike) goes to the screen and to a sink that keeps it (the capture file, the emulator of the
// kept screen). A change of the window's size reaches the child; Ctrl-Break sent to the
// editor (SIGINT) is passed to the child's foreground process group. The relay ends when the
// child has ended and its output is read.
#include <string_view>

#include "platform/child_process.h"

namespace quill {

class TRelaySink {
 public:
  virtual ~TRelaySink() = default;
  // Every byte the child wrote, in order.
  virtual void ChildOutput(std::string_view bytes) = 0;
  // The terminal took a new size (the child has been told already).
  virtual void TerminalResized(int rows, int cols) {
    (void)rows;
    (void)cols;
  }
};

// The user's terminal as the relay uses it; -1 where there is none (a test, a lost terminal).
struct TRelayTerminal {
  int inFd = -1;
  int outFd = -1;
};

struct TRelayResult {
  int waitStatus = 0;
  bool terminalLost = false;  // the screen stopped taking output (hang-up, write error)
};

// Relays until the child has ended. While it runs the user's terminal is in raw mode (the
// child's own terminal does the line editing and the signals); its settings are restored
// afterwards, also when the editor is ended by a signal meanwhile. Without a keyboard (or once
// it has gone) the child gets the end of its input.
TRelayResult RelayChild(TPtyChild& child, const TRelayTerminal& terminal, TRelaySink& sink);

// Writes all bytes to a descriptor, waiting while it is full; false on an error.
[[nodiscard]] bool WriteFully(int fd, std::string_view bytes);

// The size of the terminal on fd; false when it has none.
[[nodiscard]] bool TerminalSizeOf(int fd, int& rows, int& cols);

}  // namespace quill
