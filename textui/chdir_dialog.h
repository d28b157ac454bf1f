#pragma once
// The change-directory dialog: an input line for the directory with its history, a tree of
// the current directory's path and its sub-directories, and the buttons OK, "~W~echseln"
// (go into the focused directory of the tree), "~Z~ur\x81" "ck" (back to where the dialog
// began) and optionally help. OK makes the directory the program's current directory.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "textui/dialog.h"
#include "textui/file_dialog_commands.h"
#include "textui/input_line.h"
#include "textui/list_box.h"

namespace quill {

inline constexpr uint16_t cdNormal = 0x0000, cdNoLoadDir = 0x0001, cdHelpButton = 0x0002;

class TDirListBox : public TListBox {
 public:
  TDirListBox(const TRect& bounds, TScrollBar* vScrollBar);

  // Shows the path of dir (absolute, with or without a trailing "/") and its sub-directories.
  void NewDirectory(const std::string& dir);
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  // The directory of an entry.
  const std::string& PathOf(int item) const { return paths_[static_cast<size_t>(item)]; }
  const std::string& Directory() const { return dir_; }

  std::function<void(const std::string&)> onFocus;
  std::function<void(const std::string&)> onSelect;

 private:
  std::vector<std::string> paths_;
  std::string dir_;
};

class TChDirDialog : public TDialog {
 public:
  TChDirDialog(uint16_t options, uint8_t historyId);

  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  // The directory the input line names (absolute).
  std::string ChosenDirectory() const;

  TInputLine* dirInput = nullptr;
  TDirListBox* dirList = nullptr;
  // OK changes the process's current directory (tests may turn it off).
  bool changeCurrentDirectory = true;

 private:
  void ShowDirectory(const std::string& dir);
  std::string startDir_;
};

}  // namespace quill
