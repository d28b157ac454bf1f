// Tearing entries off the menu bar and its pull-downs with the right mouse button.
#include "app/menu_bar.h"
#include "app/menu_window.h"
#include "common/commands.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

namespace {

struct TPendingTearOff {
  const TMenuItem* item = nullptr;
  TPoint at;
};
TPendingTearOff pending;

bool RightPress(const TEvent& e) {
  return e.what == evMouseDown && (e.mouse.buttons & mbRightButton);
}

// Where a bar entry's pull-down would appear: one column left of the entry, below the bar.
TPoint BarEntryPlace(const TMenuView& bar, const TMenuItem* item) {
  TRect r = bar.GetItemRect(item);
  return bar.MakeGlobal(TPoint{r.a.x - 1, r.b.y});
}

// The place of an entry of a pull-down: the box's left edge, one row above the entry (the
// torn-off window's top line), so that its entries cover the ones of the box.
TPoint BoxEntryPlace(const TMenuView& box, const TMenuItem* item) {
  TRect r = box.GetItemRect(item);
  return box.MakeGlobal(TPoint{0, r.a.y - 1});
}

}  // namespace

bool TEditorMenuBar::FilterEvent(TEvent& event) {
  if (!tearOff || !RightPress(event) || !MouseInView(event.mouse.where)) return false;
  TMenuItem* item = ItemAt(MakeLocal(event.mouse.where));
  if (!item || !item->IsSubMenu()) return false;
  pending = {item, BarEntryPlace(*this, item)};
  event = TEvent::Command(cmEndPullDown);
  return true;
}

void TEditorMenuBar::HandleEvent(TEvent& event) {
  if (RightPress(event) && !(state & sfModal)) {
    if (MouseInView(event.mouse.where)) {
      TMenuItem* item = tearOff ? ItemAt(MakeLocal(event.mouse.where)) : nullptr;
      ClearEvent(event);
      if (item && item->IsSubMenu()) TearOffMenu(item->subMenu.get(), BarEntryPlace(*this, item));
    }
    return;
  }
  TMenuBar::HandleEvent(event);
}

TMenuView* TEditorMenuBar::NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) {
  auto* box = new TEditorMenuBox(TMenuBox::GetRect(bounds, aMenu), aMenu, aParentMenu);
  box->tearOff = tearOff;
  return box;
}

bool TEditorMenuBox::FilterEvent(TEvent& event) {
  if (!tearOff || !RightPress(event) || !MouseInView(event.mouse.where)) return false;
  TMenuItem* item = ItemAt(MakeLocal(event.mouse.where));
  if (!item || item->IsSeparator()) {
    event.what = evNothing;
    return false;
  }
  pending = {item, BoxEntryPlace(*this, item)};
  event = TEvent::Command(cmEndPullDown);
  return true;
}

TMenuView* TEditorMenuBox::NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) {
  auto* box = new TEditorMenuBox(TMenuBox::GetRect(bounds, aMenu), aMenu, aParentMenu);
  box->tearOff = tearOff;
  return box;
}

void SetPendingTearOff(const TMenuItem* item, TPoint at) {
  pending = {item, at};
}

void RunPendingTearOff() {
  TPendingTearOff p = pending;
  pending = {};
  if (!p.item) return;
  // The ended pull-down can leave the desktop unselected; its first click would only select it.
  TDeskTop* desk = TProgram::deskTop;
  if (desk && desk->owner && desk->owner->current == desk && !desk->GetState(sfSelected))
    desk->SetState(sfSelected, true);
  if (p.item->IsSubMenu())
    TearOffMenu(p.item->subMenu.get(), p.at);
  else
    TearOffItem(p.item, p.at);
}

}  // namespace quill
