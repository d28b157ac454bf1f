#pragma once
// The store host of the editor: store changes become desktop broadcasts, questions go to
// the program's message box, progress to the status line.
#include "storage/store_host.h"

namespace quill {

class TEditorStoreHost : public TStoreHost {
 public:
  void TextChanged(TTextStore& store, int line, int column, int lineDelta,
                   int columnDelta) override;
  uint16_t Message(const std::string& text, uint16_t flags) override;
  bool AskSaveName(TTextStore& store, const std::string& title, const std::string& wildcard,
                   std::string& name) override;
  void OutOfMemory() override;
  void FileNameChanged(TTextStore& store) override;
  void StoreRenamed(TTextStore& store) override;
};

// The program's instance (installed by InstallEditor unless another host is in place).
TEditorStoreHost& EditorStoreHost();

}  // namespace quill
