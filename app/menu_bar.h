#pragma once
// The program's menu bar: the menu tree, the entries whose text changes at run time, the
// pick-list and macro entries built at run time, and tearing entries off into menu windows
// with the right mouse button (from the bar, from an open pull-down or from a menu window).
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
  // The entries whose text changes at run time.
  TMenuItem* columnModeItem = nullptr;
  TMenuItem* lineDrawItem = nullptr;
  TMenuItem* macroStepItem = nullptr;
  TMenuItem* printingItem = nullptr;
  TMenuItem* runItems[3] = {nullptr, nullptr, nullptr};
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

// Rebuilds the pick-list entries at the end of "~D~atei" and the macro entries at the end of
// "~T~ools", then redraws the bar.
void UpdatePickMenu();
void UpdateMacroMenu();
// Sets the texts of the entries that follow a state (column marking, line drawing, step mode,
// printing); true when one changed.
bool UpdateVariableMenuTexts();
// The texts of the child-program entries (set by the child-program settings).
void SetRunProgramText(int program, const std::string& text);

// A tear-off waiting for the pull-downs to close (command 132); the application carries it
// out when the command reaches it.
void RunPendingTearOff();
// Records a tear-off of item at the global point `at` for RunPendingTearOff.
void SetPendingTearOff(const TMenuItem* item, TPoint at);

}  // namespace quill
