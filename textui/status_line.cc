/*
 * Shows the items of the definition that covers helpCtx and turns clicks and shortcut keys into
 * commands. Update copies the current context into helpCtx, and FindItems then points items into
 * defs; drawing, hit testing and key lookup share that pointer. After a change to defs, FindItems
 * must run again, or items may dangle. A click posts its command through PutEvent, while a key
 * event is rewritten in place.
 */
#include "textui/status_line.h"

#include "textui/group.h"

namespace quill {

// Must be two characters wide, since DrawSelect advances by 2 after it.
const char* TStatusLine::hintSeparator = "\xB3 ";

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs)
    : TView(bounds), defs(std::move(aDefs)) {
  options |= ofPreProcess;
  eventMask |= evBroadcast;
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  FindItems();
}

const TPalette* TStatusLine::GetPalette() const {
  // normal, disabled, shortcut, selected, selected disabled, selected shortcut
  static const TPalette p("\x02\x03\x04\x05\x06\x07", 6);
  return &p;
}

std::string TStatusLine::Hint(uint16_t aHelpCtx) {
  (void)aHelpCtx;
  return {};
}

// The first match wins, so a narrow range has to come before a catch-all such as 0 to 0xFFFF.
const TStatusDef* TStatusLine::FindDef(uint16_t aHelpCtx) const {
  for (const TStatusDef& d : defs)
    if (aHelpCtx >= d.min && aHelpCtx <= d.max) return &d;
  return nullptr;
}

void TStatusLine::FindItems() {
  const TStatusDef* d = FindDef(helpCtx);
  items = d ? &d->items : nullptr;
}

uint16_t TStatusLine::CurrentContext() {
  TView* p = TopView();
  return p ? p->GetHelpCtx() : hcNoContext;
}

void TStatusLine::Update() {
  uint16_t h = CurrentContext();
  if (h != helpCtx) {
    helpCtx = h;
    FindItems();
    DrawView();
  }
}

void TStatusLine::Draw() {
  DrawSelect(nullptr);
}

void TStatusLine::DrawSelect(const TStatusItem* selected) {
  TDrawBuffer b;
  // Each pair holds the text colour in the low byte and the shortcut colour in the high byte:
  // 0x0301 takes palette entries 1 and 3. The disabled pairs repeat one entry, so the shortcut
  // does not stand out.
  uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
  uint16_t cNormDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
  b.MoveChar(0, ' ', static_cast<uint8_t>(cNormal & 0xFF), size.x);
  int i = 0;
  if (items) {
    for (const TStatusItem& t : *items) {
      if (t.text.empty()) continue;
      int l = CStrLen(t.text);
      if (i + l < size.x) {
        bool enabled = CommandEnabled(t.command);
        uint16_t color = enabled ? (&t == selected ? cSelect : cNormal)
                                 : (&t == selected ? cSelDisabled : cNormDisabled);
        b.MoveChar(i, ' ', static_cast<uint8_t>(color & 0xFF), 1);
        b.MoveCStr(i + 1, t.text, color);
        b.MoveChar(i + l + 1, ' ', static_cast<uint8_t>(color & 0xFF), 1);
      }
      // Advances even for an item that did not fit, just as ItemMouseIsIn counts. A CStrLen of 7
      // takes columns 0 to 8, and the next item starts at 9.
      i += l + 2;
    }
  }
  if (i < size.x - 2) {
    std::string hint = Hint(helpCtx);
    if (!hint.empty()) {
      uint8_t normal = static_cast<uint8_t>(cNormal & 0xFF);
      b.MoveStr(i, hintSeparator, normal);
      i += 2;
      if (static_cast<int>(hint.size()) + i > size.x) hint.resize(size.x - i);
      b.MoveStr(i, hint, normal);
    }
  }
  WriteLine(0, 0, size.x, 1, b);
}

const TStatusItem* TStatusLine::ItemMouseIsIn(TPoint mouse) const {
  if (mouse.y != 0 || !items) return nullptr;
  int i = 0;
  for (const TStatusItem& t : *items) {
    if (t.text.empty()) continue;
    int k = i + CStrLen(t.text) + 2;
    if (mouse.x >= i && mouse.x < k) return &t;
    i = k;
  }
  return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      const TStatusItem* t = nullptr;
      do {
        TPoint mouse = MakeLocal(event.mouse.where);
        const TStatusItem* under = ItemMouseIsIn(mouse);
        if (under != t) DrawSelect(t = under);
      } while (MouseEvent(event, evMouseMove));
      // The command goes out only when the button is released over the highlighted item, so
      // dragging off cancels the click.
      if (t && MakeLocal(event.mouse.where).y == 0 &&
          ItemMouseIsIn(MakeLocal(event.mouse.where)) == t && CommandEnabled(t->command) &&
          t->command != 0)
        PutEvent(TEvent::Command(t->command));
      ClearEvent(event);
      DrawView();
      break;
    }
    case evKeyDown:
      if (items) {
        for (const TStatusItem& t : *items) {
          if (t.keyCode != 0 && event.keyDown.keyCode == t.keyCode && t.command != 0 &&
              CommandEnabled(t.command)) {
            // The key becomes the command in place, so the focused view receives it.
            event = TEvent::Command(t.command);
            return;
          }
        }
      }
      break;
    case evBroadcast:
      // Enabled and disabled items differ in colour, so a changed command set needs a redraw.
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default: break;
  }
}

}  // namespace quill
