#pragma once
// A TMenuBox is a pull-down menu: a single-line framed box with one row per entry, the key
// text at the right and a marker for sub-menus.
#include "textui/menu_view.h"

namespace quill {

class TMenuBox : public TMenuView {
 public:
  TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);

  void Draw() override;
  TRect GetItemRect(const TMenuItem* item) const override;
  // The box for aMenu placed at bounds.a, kept inside bounds.
  static TRect GetRect(const TRect& bounds, const TMenu* aMenu);
  // The width and height a box needs for aMenu.
  static TPoint BoxSize(const TMenu* aMenu);

 protected:
  // One row of the box: frame row (top, separator, bottom) or an entry.
  void FrameLine(TDrawBuffer& b, int kind, uint8_t frameAttr, uint8_t fillAttr);
  virtual void DrawItemLine(TDrawBuffer& b, const TMenuItem* item, bool selected);
};

}  // namespace quill
