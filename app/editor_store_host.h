#pragma once
// The program's side of the line store: messages through the program's message box,
// progress through the status line, change notifications as broadcasts to the desktop.
#include "storage/store_host.h"

namespace quill {

// The info of the cmTextChanged broadcast.
struct TTextChangedInfo {
  TTextStore* store;
  int line;  // 0-based
  int column;
  int lineDelta;
  int columnDelta;
};

class TEditorStoreHost : public TStoreHost {
 public:
  void TextChanged(TTextStore& store, int line, int column, int lineDelta,
                   int columnDelta) override;
  uint16_t Message(const std::string& text, uint16_t flags) override;
  uint16_t SplitProblem() override;
  void OutOfMemory() override;
  void LoadBegin(uint16_t messageNumber, const std::string& text) override;
  void LoadProgress() override;
  void LoadEnd() override;
  void FileNameChanged(TTextStore& store) override;
  void StoreRenamed(TTextStore& store) override;
};

// The host the application installs at start.
TEditorStoreHost& EditorStoreHost();

}  // namespace quill
