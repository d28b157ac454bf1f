#pragma once
// The TMenuBar is the top line of the screen: the titles of the main menus. F10 or a click
// opens it, Alt+hot letter opens a pull-down from anywhere, and the key codes of all entries
// choose them from anywhere (the bar sees keys before the focused view).
#include "textui/menu_view.h"

namespace quill {

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu);
  TMenuBar(const TRect& bounds, TMenu* aMenu);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TRect GetItemRect(const TMenuItem* item) const override;
};

}  // namespace quill
