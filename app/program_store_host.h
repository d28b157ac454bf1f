#pragma once
// The program's side of the line store: messages through the program's message box, the
// "Problem" question, progress through the status line. What concerns the views (change and
// rename broadcasts, the name of an untitled text) goes to the editor's host when one is set;
// without it the rename broadcasts go to the desktop.
#include <cstdint>

#include "storage/store_host.h"

namespace quill {

class TProgramStoreHost : public TStoreHost {
 public:
  void SetViewHost(TStoreHost* host) { viewHost_ = host; }
  void TextChanged(TTextStore& store, int line, int column, int lineDelta,
                   int columnDelta) override;
  bool AskSaveName(TTextStore& store, const std::string& title, const std::string& wildcard,
                   std::string& name) override;
  uint16_t Message(const std::string& text, uint16_t flags) override;
  uint16_t SplitProblem() override;
  void OutOfMemory() override;
  void LoadBegin(uint16_t messageNumber, const std::string& text) override;
  void LoadProgress() override;
  void LoadEnd() override;
  void FileNameChanged(TTextStore& store) override;
  void StoreRenamed(TTextStore& store) override;

 private:
  TStoreHost* viewHost_ = nullptr;
  bool progressShown_ = false;  // a progress report was drawn since the message began
  uint32_t lastProgressTick_ = 0;
};

// The host the application installs at start (until the editor installs its own).
TProgramStoreHost& ProgramStoreHost();

}  // namespace quill
