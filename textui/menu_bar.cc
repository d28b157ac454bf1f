/*
 * Lays out menu entries in one row and turns F10 into the command that opens the menu. Draw and
 * GetItemRect step through the items by the same widths, so they must change together or clicks
 * hit the wrong title.
 */
#include "textui/menu_bar.h"

namespace quill {

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu)
    : TMenuBar(bounds, aMenu.get()) {
  // The pointer already given to the base stays good, since the move changes the owner and not the
  // address.
  ownedMenu = std::move(aMenu);
}

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
  growMode = gfGrowHiX;
  options |= ofPreProcess;
}

void TMenuBar::Draw() {
  TDrawBuffer b;
  uint8_t normal = static_cast<uint8_t>(GetColor(0x0301) & 0xFF);
  b.MoveChar(0, ' ', normal, size.x);
  if (menu) {
    int x = 1;
    for (const auto& p : menu->items) {
      if (p->IsSeparator()) continue;
      int l = CStrLen(p->name);
      if (x + l < size.x) {
        uint16_t c = ItemColor(p.get(), p.get() == current);
        b.MoveChar(x, ' ', static_cast<uint8_t>(c & 0xFF), 1);
        b.MoveCStr(x + 1, p->name, c);
        b.MoveChar(x + l + 1, ' ', static_cast<uint8_t>(c & 0xFF), 1);
      }
      x += l + 2;
    }
  }
  WriteLine(0, 0, size.x, 1, b);
}

TRect TMenuBar::GetItemRect(const TMenuItem* item) const {
  TRect r(1, 0, 1, 1);
  if (!menu) return TRect();
  for (const auto& p : menu->items) {
    if (p->IsSeparator()) continue;
    r.a.x = r.b.x;
    // One blank on both sides of the name: with a CStrLen of 4 the first title spans columns 1 to
    // 6 and the next starts at 7.
    r.b.x += CStrLen(p->name) + 2;
    if (p.get() == item) return r;
  }
  return TRect();
}

void TMenuBar::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.keyCode == kbF10 && !(state & sfModal)) {
    event = TEvent::Command(cmMenu);
  }
  TMenuView::HandleEvent(event);
}

}  // namespace quill
