#pragma once
// The program's menu bar: the menu tree, the entries whose text changes at run time and the
// entries subsystems append (menu tails), and tearing entries off into menu windows with the
// right mouse button (from the bar, from an open pull-down or from a menu window).
#include <string>

#include "textui/menu_bar.h"
#include "textui/menu_box.h"

namespace quill {

class TEditorMenuBar : public TMenuBar {
 public:
  TEditorMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu);

  void HandleEvent(TEvent& event) override;
  bool FilterEvent(TEvent& event) override;
  TMenuView* NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) override;

  // Set when created: a right press tears entries off.
  uint8_t tearOff = 1;
  // The entry of a command anywhere in the tree (the first), or nullptr.
  TMenuItem* FindItem(TCommand command) const;
  // The pull-downs "~D~atei" and "~T~ools".
  TMenu* fileMenu = nullptr;
  TMenu* toolsMenu = nullptr;
};

// The pull-down box of the program's menus: a right press ends it (command 132) and tears the
// entry under the press off.
class TEditorMenuBox : public TMenuBox {
 public:
  using TMenuBox::TMenuBox;
  bool FilterEvent(TEvent& event) override;
  TMenuView* NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) override;
  uint8_t tearOff = 1;
};

// The program's menu bar (nullptr before it exists).
TEditorMenuBar* EditorMenuBar();

// Rebuilds the menu tails the subsystems registered (after the entry each follows: the entries
// after it are replaced by a separator and the tail's entries), then redraws the bar.
void UpdateMenuTails();
// Sets the texts of the entries whose registered command has a variable menu text; true when
// one changed.
bool UpdateVariableMenuTexts();

// A tear-off waiting for the pull-downs to close (command 132); the application carries it
// out when the command reaches it.
void RunPendingTearOff();
// Records a tear-off of item at the global point `at` for RunPendingTearOff.
void SetPendingTearOff(const TMenuItem* item, TPoint at);

}  // namespace quill
