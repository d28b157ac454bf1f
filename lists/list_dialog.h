#pragma once
// The two list dialogs of one kind: "Fensterliste" (every window on the desktop: bring one to
// the front or close it) and "Pick-Liste" (the recently closed files: open one in a new
// window or in the active one, digits 1..9 choose the row beside them).
#include <string>
#include <vector>

#include "lists/window_list.h"
#include "textui/dialog.h"

namespace quill {

class TListBox;
class TScrollBar;

enum class TListMode { Windows, Picks };

// How the pick list dialog ends (besides cmCancel): open in a new window, or replace the text
// of the active one.
inline constexpr uint16_t cmPickOpen = 800, cmPickReplace = 801;

class TWindowListDialog : public TDialog {
 public:
  explicit TWindowListDialog(TListMode mode);
  ~TWindowListDialog() override;

  void SetWindows(std::vector<TWindowListEntry> windows);
  void SetPicks(const std::vector<std::string>& names);
  void HandleEvent(TEvent& event) override;

  // The window of the entry chosen (window list), the index chosen (pick list), -1 / nullptr
  // when nothing was chosen.
  TWindow* ChosenWindow() const { return chosenWindow_; }
  int ChosenIndex() const { return chosen_; }
  TListBox* List() const { return list_; }
  TListMode Mode() const { return mode_; }

 private:
  void UpdateEnabling();
  // Ends the dialog on the focused entry: true (first button) or false (second button).
  void Choose(bool first);
  void ChooseIndex(int index, uint16_t code);
  int Count() const;

  TListMode mode_;
  TListBox* list_ = nullptr;
  TScrollBar* bar_ = nullptr;
  TView* digits_ = nullptr;
  std::vector<TWindowListEntry> windows_;
  TWindow* chosenWindow_ = nullptr;
  int chosen_ = -1;
};

}  // namespace quill
