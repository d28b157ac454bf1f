#pragma once
// A TMenuView shows a TMenu and runs it modally: the bar and the pull-down boxes derive from
// it. The item layout (GetItemRect), the hit test (ItemAt) and the sub-menu factory
// (NewSubView) are virtual, so that other menu-like views can reuse the rest.
#include "textui/menu.h"
#include "textui/view.h"

namespace quill {

class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu = nullptr);
  ~TMenuView() override;

  // The modal menu loop; returns the command chosen (enabled) or 0.
  uint16_t Execute() override;
  void HandleEvent(TEvent& event) override;
  uint16_t GetHelpCtx() override;
  const TPalette* GetPalette() const override;

  // The enabled entry with hot letter ch (case-insensitive), or nullptr.
  TMenuItem* FindItem(char ch) const;
  // The entry (searched through sub-menus) whose key code is keyCode.
  TMenuItem* HotKey(TKeyCode keyCode) const;
  virtual TRect GetItemRect(const TMenuItem* item) const;
  // The entry under a local point, or nullptr.
  virtual TMenuItem* ItemAt(TPoint local) const;
  // Creates the pull-down for a sub-menu (bounds = the room it may use).
  virtual TMenuView* NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);
  // A derived menu may take an event before the loop sees it; true ends this menu's loop.
  virtual bool FilterEvent(TEvent& event) {
    (void)event;
    return false;
  }
  TMenuView* TopMenu();

  TMenu* menu = nullptr;
  TMenuView* parentMenu = nullptr;
  TMenuItem* current = nullptr;
  // Owns the menu when set (the bar of the program, a menu window).
  std::unique_ptr<TMenu> ownedMenu;

 protected:
  // Colours: lo = text, hi = hot letter.
  uint16_t ItemColor(const TMenuItem* item, bool selected) const;
  void TrackKey(bool findNext);
  bool TrackMouse(const TEvent& e);
  bool MouseInOwner(const TEvent& e) const;
  bool MouseInMenus(const TEvent& e) const;
  // Runs this view through its owner and sends the command chosen.
  void DoSelect(TEvent& event);

  bool escapedSub_ = false;
};

}  // namespace quill
