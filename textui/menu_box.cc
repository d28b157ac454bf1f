/*
 * Sizes, places and paints a framed menu with one row per entry. GetRect calls BoxSize to find the
 * bounds before the view exists; Draw then puts a frame line into the buffer for a row and lets
 * DrawItemLine write the entry over its middle. The column offsets in BoxSize, FrameLine,
 * DrawItemLine and GetItemRect depend on each other.
 */
#include "textui/menu_box.h"

#include <algorithm>

namespace quill {

namespace {
// Per row kind: left margin, left frame, fill, right frame, right margin.
constexpr char kFrameChars[4][5] = {
    {' ', '\xDA', '\xC4', '\xBF', ' '},  // top
    {' ', '\xB3', ' ', '\xB3', ' '},     // entry
    {' ', '\xC3', '\xC4', '\xB4', ' '},  // separator
    {' ', '\xC0', '\xC4', '\xD9', ' '},  // bottom
};
}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TMenuView(bounds, aMenu, aParentMenu) {
  state |= sfShadow;
  options |= ofPreProcess;
}

TPoint TMenuBox::BoxSize(const TMenu* aMenu) {
  int w = 10, h = 2;
  if (aMenu) {
    for (const auto& p : aMenu->items) {
      if (!p->IsSeparator()) {
        // Three columns on the left and three on the right surround the name. A name of 4 with a
        // key text of 2 needs 4 + 6 + 2 + 2 = 14; the name then takes columns 3 to 6 and the key
        // text 9 and 10.
        int l = CStrLen(p->name) + 6;
        if (p->IsSubMenu())
          l += 3;
        else if (!p->param.empty())
          l += CStrLen(p->param) + 2;
        w = std::max(l, w);
      }
      ++h;
    }
  }
  return {w, h};
}

TRect TMenuBox::GetRect(const TRect& bounds, const TMenu* aMenu) {
  TPoint s = BoxSize(aMenu);
  TRect r = bounds;
  // Without enough room to the right, the right edge stays and the left one moves: a width of 14
  // in columns 70 to 80 gives 66 to 80. The height works the same way.
  if (r.a.x + s.x < r.b.x)
    r.b.x = r.a.x + s.x;
  else
    r.a.x = r.b.x - s.x;
  if (r.a.y + s.y < r.b.y)
    r.b.y = r.a.y + s.y;
  else
    r.a.y = r.b.y - s.y;
  return r;
}

void TMenuBox::FrameLine(TDrawBuffer& b, int kind, uint8_t frameAttr, uint8_t fillAttr) {
  const char* c = kFrameChars[kind];
  b.MoveChar(0, c[0], frameAttr, 1);
  b.MoveChar(1, c[1], frameAttr, 1);
  b.MoveChar(2, c[2], fillAttr, std::max(0, size.x - 4));
  b.MoveChar(size.x - 2, c[3], frameAttr, 1);
  b.MoveChar(size.x - 1, c[4], frameAttr, 1);
}

void TMenuBox::DrawItemLine(TDrawBuffer& b, const TMenuItem* item, bool selected) {
  uint16_t c = ItemColor(item, selected);
  uint8_t text = static_cast<uint8_t>(c & 0xFF);
  b.MoveChar(2, ' ', text, std::max(0, size.x - 4));
  b.MoveCStr(3, item->name, c);
  if (item->IsSubMenu())
    b.MoveChar(size.x - 4, '\x10', text, 1);
  else if (!item->param.empty())
    b.MoveStr(size.x - 3 - CStrLen(item->param), item->param, text);
}

void TMenuBox::Draw() {
  uint8_t frameAttr = static_cast<uint8_t>(GetColor(0x0301) & 0xFF);
  TDrawBuffer b;
  int y = 0;
  FrameLine(b, 0, frameAttr, frameAttr);
  WriteLine(0, y++, size.x, 1, b);
  if (menu) {
    for (const auto& p : menu->items) {
      // The last row is kept for the bottom frame, so entries that do not fit are left out.
      if (y >= size.y - 1) break;
      if (p->IsSeparator()) {
        FrameLine(b, 2, frameAttr, frameAttr);
      } else {
        FrameLine(b, 1, frameAttr, frameAttr);
        DrawItemLine(b, p.get(), p.get() == current);
      }
      WriteLine(0, y++, size.x, 1, b);
    }
  }
  FrameLine(b, 3, frameAttr, frameAttr);
  WriteLine(0, size.y - 1, size.x, 1, b);
}

TRect TMenuBox::GetItemRect(const TMenuItem* item) const {
  int i = menu ? menu->IndexOf(item) : -1;
  if (i < 0) return TRect();
  // Separators take up a row too, so the index gives the row directly, below the top frame. The
  // hit test can therefore return a separator.
  int y = 1 + i;
  return TRect(2, y, size.x - 2, y + 1);
}

}  // namespace quill
