/*
 * Lets the user pick a directory through an input line and a tree that are kept in step. Focusing
 * a row copies its path to the input line; selecting a row or pressing a button goes through
 * ShowDirectory, which reloads the tree. Nothing changes the process's current directory until
 * Valid accepts cmOK.
 */
#include "textui/chdir_dialog.h"

#include <unistd.h>

#include <algorithm>

#include "platform/dos_files.h"
#include "textui/button.h"
#include "textui/file_dialog.h"
#include "textui/history.h"
#include "textui/label.h"
#include "textui/msg_box.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// The size test keeps the root: "/tmp//" becomes "/tmp", but "/" stays "/".
std::string NoSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Removes spaces only. Text made up of spaces gives an empty string, which ChosenDirectory treats
// as no entry.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* aVScrollBar)
    : TListBox(bounds, 1, aVScrollBar) {}

void TDirListBox::NewDirectory(const std::string& dir) {
  // Must come before paths_.clear(): dir may refer to an element of paths_, as it does when a row
  // is selected, and is not valid afterwards.
  dir_ = NoSlash(ExpandPath(dir));
  std::vector<std::string> texts;
  paths_.clear();
  // The path from the root down to dir, one level per row.
  std::vector<std::string> parts;
  // Starts behind the leading slash. "/home/user" gives "home" and "user"; "/" gives no parts.
  for (size_t p = 1; p < dir_.size();) {
    size_t slash = dir_.find('/', p);
    if (slash == std::string::npos) slash = dir_.size();
    parts.push_back(dir_.substr(p, slash - p));
    p = slash + 1;
  }
  texts.push_back("/");
  // texts and paths_ grow together, so that row i always belongs to paths_[i].
  paths_.push_back("/");
  std::string path;
  for (size_t i = 0; i < parts.size(); ++i) {
    path += "/" + parts[i];
    texts.push_back(std::string(2 * i, ' ') + "\xC0\xC4\xC2" + parts[i]);
    paths_.push_back(path);
  }
  int current = static_cast<int>(texts.size()) - 1;
  // Collected first, because the last sub-directory gets a closing corner instead of a branch.
  std::vector<std::string> subDirs;
  for (const TSearchRec& r : ReadDirectoryEntries(dir_ == "/" ? "/" : dir_ + "/", "*"))
    if (r.directory && r.name != "..") subDirs.push_back(r.name);
  std::string childIndent(2 * parts.size() + (parts.empty() ? 0 : 2), ' ');
  for (size_t i = 0; i < subDirs.size(); ++i) {
    bool last = i + 1 == subDirs.size();
    texts.push_back(childIndent + (last ? "\xC0\xC4\xC4" : "\xC3\xC4\xC4") + subDirs[i]);
    // The root is replaced by an empty string here, otherwise its children would start with "//".
    paths_.push_back((dir_ == "/" ? "" : dir_) + "/" + subDirs[i]);
  }
  TListBox::NewList(std::move(texts));
  // Puts the focus on the row of dir itself. This calls onFocus, so paths_ has to be complete by
  // now.
  FocusItem(current);
}

void TDirListBox::FocusItem(int item) {
  TListBox::FocusItem(item);
  if (onFocus && item >= 0 && item < static_cast<int>(paths_.size()))
    onFocus(paths_[static_cast<size_t>(item)]);
}

// The callback may rebuild the list and paths_, so nothing may use the item or its path after it.
void TDirListBox::SelectItem(int item) {
  if (onSelect && item >= 0 && item < static_cast<int>(paths_.size()))
    onSelect(paths_[static_cast<size_t>(item)]);
}

TChDirDialog::TChDirDialog(uint16_t aOptions, uint8_t historyId)
    : TDialog(TRect(0, 0, 48, 18), "Verzeichnis wechseln"), startDir_(CurrentDirectory()) {
  options |= ofCentered;
  dirInput = new TInputLine(TRect(3, 3, 30, 4), 255);
  Insert(dirInput);
  Insert(new TLabel(TRect(2, 2, 20, 3), "Verzeichnis~n~ame", dirInput));
  Insert(new THistory(TRect(30, 3, 33, 4), dirInput, historyId));
  auto* bar = new TScrollBar(TRect(32, 6, 33, 16));
  Insert(bar);
  dirList = new TDirListBox(TRect(3, 6, 32, 16), bar);
  Insert(dirList);
  Insert(new TLabel(TRect(2, 5, 20, 6), "Verzeichnis~b~aum", dirList));
  Insert(new TButton(TRect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
  Insert(new TButton(TRect(35, 9, 45, 11), "~W~echseln", cmChDirButton, bfNormal));
  // The literal is split because "c" is a hexadecimal digit and would otherwise become part of the
  // \x81 escape.
  Insert(new TButton(TRect(35, 12, 45, 14),
                     "~Z~ur\x81"
                     "ck",
                     cmRevertDir, bfNormal));
  if (aOptions & cdHelpButton)
    Insert(new TButton(TRect(35, 15, 45, 17), "~H~ilfe", cmHelp, bfNormal));
  dirList->onFocus = [this](const std::string& path) {
    // While the input line is selected its text is left alone, so moving the focus in the tree
    // cannot overwrite what is being typed.
    if (!dirInput->GetState(sfSelected)) {
      dirInput->SetText(path);
      dirInput->SelectAll(false);
    }
  };
  dirList->onSelect = [this](const std::string& path) { ShowDirectory(path); };
  // Needs both callbacks and both views in place. With cdNoLoadDir the tree starts empty.
  if (!(aOptions & cdNoLoadDir)) ShowDirectory(startDir_);
}

void TChDirDialog::ShowDirectory(const std::string& dir) {
  if (!IsDirectory(dir)) {
    messageBox("Ung\x81ltiges Verzeichnis.", mfError | mfOKButton);
    return;
  }
  dirList->NewDirectory(dir);
  // Sets the text itself because the onFocus callback skips a selected input line. It reads
  // Directory() since dir may have gone with the old rows.
  dirInput->SetText(dirList->Directory());
  dirInput->SelectAll(false);
}

std::string TChDirDialog::ChosenDirectory() const {
  std::string text = Trim(dirInput->Text());
  if (text.empty()) return dirList->Directory();
  return NoSlash(ExpandPath(text));
}

void TChDirDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmChDirButton:
      // An empty tree has no path to look up.
      if (dirList->range > 0) ShowDirectory(dirList->PathOf(dirList->focused));
      ClearEvent(event);
      break;
    case cmRevertDir:
      // Only the display goes back; the current directory has not been changed yet.
      ShowDirectory(startDir_);
      ClearEvent(event);
      break;
    default: break;
  }
}

bool TChDirDialog::Valid(uint16_t command) {
  if (command != cmOK) return TDialog::Valid(command);
  // The inherited check runs first, so the directory is not changed when another view refuses to
  // close.
  if (!TDialog::Valid(command)) return false;
  std::string dir = ChosenDirectory();
  // Accepting OK has a side effect: chdir runs inside the condition, after the directory test. If
  // either fails, the dialog stays open with the input line selected.
  if (!IsDirectory(dir) || (changeCurrentDirectory && ::chdir(dir.c_str()) != 0)) {
    messageBox("Ung\x81ltiges Verzeichnis.", mfError | mfOKButton);
    dirInput->Select();
    return false;
  }
  return true;
}

}  // namespace quill
