#pragma once
// TChildSession runs child programs and the shell for real: on a pseudo-terminal relayed to
// the user's terminal while the editor's screen is left, with the output going to the kept
// DOS screen and, when asked, to the capture file. Afterwards the modes a child may have left
// switched on are reset and the editor takes its terminal back.
#include <termios.h>

#include <string>
#include <string_view>

#include "devtools/child_runner.h"
#include "devtools/dos_screen.h"
#include "platform/pty_relay.h"

namespace quill {

// The user's terminal as a run gets it.
struct TChildTerminal {
  TRelayTerminal fds;  // -1 where there is none (a headless display)
  int rows = 25;
  int cols = 80;
  bool hasSettings = false;
  struct termios settings {};  // the user's line settings, given to the child's terminal
};

// How the editor hands its terminal over.
class TTerminalHandover {
 public:
  virtual ~TTerminalHandover() = default;
  // The terminal and the screen's size, before anything is changed.
  virtual TChildTerminal Terminal() = 0;
  // Leaves the editor's screen (normal screen, the user's settings) and takes it back.
  virtual void Leave() = 0;
  virtual void Enter() = 0;
};

// The capture file: a temporary file made once (exclusively, mode 0600) and kept open, so
// that nothing can put another file in its place; each redirected run overwrites it.
class TCaptureFile {
 public:
  TCaptureFile() = default;
  ~TCaptureFile();
  TCaptureFile(const TCaptureFile&) = delete;
  TCaptureFile& operator=(const TCaptureFile&) = delete;

  // Makes the file in the temporary directory (registered for deletion at exit).
  bool Create();
  // Uses an open descriptor and its name (tests).
  void Adopt(int fd, std::string name);
  const std::string& Name() const { return name_; }
  int Fd() const { return fd_; }

  // Empties the file for a run; false when there is none or it cannot be emptied.
  bool Begin();
  // Appends; false (and nothing more is written until the next Begin) on a write error.
  bool Write(std::string_view bytes);
  bool Complete() const { return complete_; }

 private:
  int fd_ = -1;
  std::string name_;
  bool complete_ = false;
};

// Bytes that reset what a child may have switched on in the terminal (mouse reports,
// keypad and cursor-key modes, scrolling region, colours, character sets, the cursor).
std::string_view ChildModeReset();

class TChildSession : public TChildExecutor, private TRelaySink {
 public:
  TChildSession(TTerminalHandover& handover, TCaptureFile& capture);

  TExecResult Execute(const TExecRequest& request) override;

  // DosScreenImage: the screen the last run left (blank at first).
  const TDosScreenImage& Image() const { return image_; }
  TDosScreen& Screen() { return screen_; }

 private:
  void ChildOutput(std::string_view bytes) override;
  void TerminalResized(int rows, int cols) override;
  void Show(int fd, std::string_view bytes);

  TTerminalHandover& handover_;
  TCaptureFile& capture_;
  TDosScreen screen_;
  TDosScreenImage image_;
  bool capturing_ = false;
};

}  // namespace quill
