#pragma once
// The program's side of the line store: messages through the program's message box, the
// "Problem" question, progress through the status line, rename broadcasts to the desktop.
// The editor's host derives from it and adds what concerns the views (cmTextChanged).
#include "storage/store_host.h"

namespace quill {

class TProgramStoreHost : public TStoreHost {
 public:
  uint16_t Message(const std::string& text, uint16_t flags) override;
  uint16_t SplitProblem() override;
  void OutOfMemory() override;
  void LoadBegin(uint16_t messageNumber, const std::string& text) override;
  void LoadProgress() override;
  void LoadEnd() override;
  void FileNameChanged(TTextStore& store) override;
  void StoreRenamed(TTextStore& store) override;
};

// The host the application installs at start (until the editor installs its own).
TProgramStoreHost& ProgramStoreHost();

}  // namespace quill
