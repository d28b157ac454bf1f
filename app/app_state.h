#pragma once
// The application's own state between its commands, kept in the program context.
#include <string>

namespace quill {

struct TAppState {
  // Set while the text windows answer the close questions of leaving the program.
  bool programQuitting = false;
  // The result of the last SaveAllTexts: some save failed.
  bool saveAllFailed = false;
  // Menu windows on the desktop, and whether one of them is choosing an entry right now.
  int openMenuWindows = 0;
  bool menuWindowInUse = false;
  // While set (the file dialog reading a directory) every critical error is answered with
  // Abort without a prompt.
  bool criticalErrorsSilent = false;
  // The name last chosen in the open dialog (its next start).
  std::string lastOpened;
};

// The state of the context in force.
TAppState& AppState();

}  // namespace quill
