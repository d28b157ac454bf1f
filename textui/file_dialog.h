#pragma once
// The file dialog: a name input line with history, the list of the directory's files that
// match the wildcard (case-insensitively) followed by its sub-directories and "..", an
// information pane with name, size and date, and buttons chosen by flags. Typing a mask
// changes the wildcard, a directory name (or Enter on a directory) goes into it; the dialog
// ends only with a name in an existing directory.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "textui/dialog.h"
#include "textui/file_dialog_commands.h"
#include "textui/input_line.h"
#include "textui/list_box.h"

namespace quill {

inline constexpr uint16_t fdOKButton = 0x0001, fdOpenButton = 0x0002, fdReplaceButton = 0x0004,
                          fdClearButton = 0x0008, fdHelpButton = 0x0010, fdNoLoadDir = 0x0100;

struct TSearchRec {
  std::string name;  // as on disk
  bool directory = false;
  long long size = 0;
  std::time_t time = 0;
};

// The entries of one directory: matching files, then directories, then "..".
std::vector<TSearchRec> ReadDirectoryEntries(const std::string& directory, std::string_view mask,
                                             bool* readable = nullptr);

class TFileList : public TListBox {
 public:
  TFileList(const TRect& bounds, TScrollBar* scrollBar);

  std::string GetText(int item, int maxLen) const override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  void HandleEvent(TEvent& event) override;
  // Reads directory (with a trailing "/") for mask; false when it cannot be read.
  bool ReadDirectory(const std::string& directory, std::string_view mask);
  const std::vector<TSearchRec>& Entries() const { return entries_; }

 private:
  std::vector<TSearchRec> entries_;
  std::string search_;
};

class TFileInputLine : public TInputLine {
 public:
  TFileInputLine(const TRect& bounds, int maxLen);
  void HandleEvent(TEvent& event) override;
  std::string wildCard;  // shown after a focused directory's name
};

class TFileInfoPane : public TView {
 public:
  explicit TFileInfoPane(const TRect& bounds);
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;

  std::string directory;
  std::string wildCard;
  TSearchRec current;
  bool hasCurrent = false;
};

class TFileDialog : public TDialog {
 public:
  // 49 columns wide, wider on a screen of more than 80 columns.
  TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
              uint16_t options, uint8_t historyId);
  // With `extra` columns beyond the 49.
  TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
              uint16_t options, uint8_t historyId, int extra);

  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  // The chosen name as an absolute path.
  std::string GetFileName() const;
  // Changes the directory shown (with or without a trailing "/"); false when unreadable.
  bool SetDirectory(const std::string& dir);
  const std::string& Directory() const { return directory_; }
  const std::string& WildCard() const { return wildCard_; }

  TFileInputLine* fileName = nullptr;
  TFileList* fileList = nullptr;
  TFileInfoPane* infoPane = nullptr;

 private:
  void ReadDirectory();

  std::string directory_;
  std::string wildCard_;
};

}  // namespace quill
