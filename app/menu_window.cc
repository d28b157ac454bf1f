/*
 * Opens torn-off menus as small windows on the desktop and runs the choice of an entry inside
 * them. TearOffItem sends a sub-menu to TearOffMenu and a command entry to TearOffEntry; both
 * place the window, insert it and announce it to the application. A left press goes to
 * TopLinePress first, for closing or dragging, and otherwise to ChooseEntry, which posts the
 * chosen command. While TMenuWindow's modal choice runs, FilterEvent only notes requests in flags
 * that ChooseEntry carries out afterwards, because closing destroys the object.
 */
#include "app/menu_window.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/menu_bar.h"
#include "app/update_commands.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "textui/desktop.h"
#include "textui/group.h"
#include "textui/program.h"

namespace quill {

namespace {

constexpr char kCloseMark = '\xFE', kCloseMarkHeld = '\x0F';

// Turns the global point into desktop coordinates and shifts the window left and up until it fits:
// on a desktop 80 columns wide, a window of 10 asked for at column 75 starts at 70. The clamp to 0
// comes last, so a window larger than the desktop keeps its top-left corner visible.
TRect PlaceOnDesktop(TPoint at, TPoint size) {
  TDeskTop* desk = TProgram::deskTop;
  if (!desk) return TRect(at.x, at.y, at.x + size.x, at.y + size.y);
  TPoint p = desk->MakeLocal(at);
  TRect ext = desk->GetExtent();
  if (p.x + size.x > ext.b.x) p.x = ext.b.x - size.x;
  if (p.y + size.y > ext.b.y) p.y = ext.b.y - size.y;
  p.x = std::max(p.x, 0);
  p.y = std::max(p.y, 0);
  return TRect(p.x, p.y, p.x + size.x, p.y + size.y);
}

// Needs an existing desktop; both callers test for it. The window is inserted before it is
// announced, so the broadcast speaks of a window already in place.
TMenuWindow* Open(TMenuWindow* w) {
  TDeskTop* desk = TProgram::deskTop;
  desk->Insert(w);
  w->MakeFirst();
  w->Announce();
  return w;
}

}  // namespace

TMenuWindow::TMenuWindow(const TRect& bounds, TMenu* aMenu) : TMenuBox(bounds, aMenu, nullptr) {
  options &= static_cast<uint16_t>(~ofSelectable);
  // The window does not hold the focus, so commands such as cmCloseMenuWindow reach it in the
  // pre-process phase.
  options |= ofPreProcess;
  state |= sfShadow;
  eventMask |= evBroadcast | evMouseUp | evMouseMove;
}

void TMenuWindow::Draw() {
  TMenuBox::Draw();
  // The mark fills columns 3 to 5, the same range TopLinePress tests; change both together.
  if (size.x < 7) return;
  uint8_t frameAttr = static_cast<uint8_t>(GetColor(0x0301) & 0xFF);
  TDrawBuffer b;
  b.MoveChar(0, '[', frameAttr, 1);
  b.MoveChar(1, markHeld_ ? kCloseMarkHeld : kCloseMark, frameAttr, 1);
  b.MoveChar(2, ']', frameAttr, 1);
  WriteBuf(3, 0, 3, 1, b);
}

TMenuWindow::~TMenuWindow() {
  // Destroyed without closing (with the desktop): the count follows without a message.
  if (announced_ && AppState().openMenuWindows > 0) --AppState().openMenuWindows;
}

// A repeated call does nothing, so one window is not counted twice. Without an application the
// flag stays off and a later call can still announce.
void TMenuWindow::Announce() {
  if (announced_ || !TProgram::application) return;
  announced_ = true;
  Message(TProgram::application, evBroadcast, cmMenuWindowOpened, this);
}

// The object is gone on return, so callers must not touch a member afterwards.
void TMenuWindow::CloseWindow() {
  if (announced_ && TProgram::application) {
    // Cleared before the window is destroyed, otherwise the destructor would lower openMenuWindows
    // for a closing already reported.
    announced_ = false;
    Message(TProgram::application, evBroadcast, cmMenuWindowClosed, this);
  }
  if (owner)
    owner->Destroy(this);
  else
    delete this;
}

bool TMenuWindow::TopLinePress(TEvent& event) {
  TPoint local = MakeLocal(event.mouse.where);
  if (local.y != 0) return false;
  if (local.x >= 3 && local.x <= 5) {
    markHeld_ = true;
    DrawView();
    // MouseEvent overwrites its argument, so the loop works on a copy. It ends on the release,
    // whose position then decides: letting go outside the mark cancels the closing.
    TEvent e = event;
    bool on = true;
    while (MouseEvent(e, evMouseMove | evMouseAuto)) {
      TPoint p = MakeLocal(e.mouse.where);
      bool now = p.y == 0 && p.x >= 3 && p.x <= 5;
      if (now != on) {
        on = now;
        markHeld_ = on;
        DrawView();
      }
    }
    TPoint p = MakeLocal(e.mouse.where);
    markHeld_ = false;
    ClearEvent(event);
    if (p.y == 0 && p.x >= 3 && p.x <= 5) {
      CloseWindow();  // destroys this window
      return true;
    }
    DrawView();
    return true;
  }
  if (owner) {
    // Equal minimum and maximum sizes let the drag move the window but not resize it.
    TPoint minSize = size, maxSize = size;
    DragView(event, dmDragMove, owner->GetExtent(), minSize, maxSize);
  }
  ClearEvent(event);
  return true;
}

// Puts the press back into the queue so that Execute finds it as its first event. The flags are
// reset beforehand because they may only reflect what FilterEvent saw during this run.
void TMenuWindow::ChooseEntry(TEvent& event) {
  AppState().menuWindowInUse = true;
  PutEvent(event);
  ClearEvent(event);
  closeRequested_ = false;
  tearOffAfterChoosing_ = false;
  uint16_t command = Execute();
  AppState().menuWindowInUse = false;
  if (tearOffAfterChoosing_) RunPendingTearOff();
  // The command is dropped when closing was requested, and the return is required because the
  // window no longer exists.
  if (closeRequested_) {
    CloseWindow();
    return;
  }
  if (command != 0) PutEvent(TEvent::Command(command));
}

bool TMenuWindow::FilterEvent(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
    closeRequested_ = true;
    ClearEvent(event);
    return true;
  }
  if (event.what == evMouseDown && (event.mouse.buttons & mbRightButton)) {
    // A right press on one of the entries tears it off once the choosing has ended.
    const TMenuItem* item =
        MouseInView(event.mouse.where) && tearOff ? ItemAt(MakeLocal(event.mouse.where)) : nullptr;
    if (item && !item->IsSeparator()) {
      TRect r = GetItemRect(item);
      // One row above the entry leaves room for the new window's frame: an entry on row 3 gives a
      // window at row 2, whose first entry lands on row 3 again.
      SetPendingTearOff(item, MakeGlobal(TPoint{0, r.a.y - 1}));
      tearOffAfterChoosing_ = true;
    }
    ClearEvent(event);
    return true;
  }
  return false;
}

TMenuView* TMenuWindow::NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) {
  // Sub-menus open as TEditorMenuBox with the same tearOff setting, so right presses there behave
  // as in this window.
  auto* box = new TEditorMenuBox(TMenuBox::GetRect(bounds, aMenu), aMenu, aParentMenu);
  box->tearOff = tearOff;
  return box;
}

void TMenuWindow::HandleEvent(TEvent& event) {
  switch (event.what) {
    case evMouseDown: {
      if (!MouseInView(event.mouse.where)) return;
      if (event.mouse.buttons & mbRightButton) {
        const TMenuItem* item = ItemAt(MakeLocal(event.mouse.where));
        ClearEvent(event);
        // A one-entry window is not torn off again, as that would only duplicate it. The right
        // press is consumed either way.
        if (tearOff && item && dynamic_cast<TMenuEntryWindow*>(this) == nullptr) {
          TRect r = GetItemRect(item);
          TearOffItem(item, MakeGlobal(TPoint{0, r.a.y - 1}));
        }
        return;
      }
      // In front of the other menu windows.
      MakeFirst();
      // A true result may mean that the window was just destroyed, hence the immediate return.
      if (TopLinePress(event)) return;
      ChooseEntry(event);
      return;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmCommandSetChanged: DrawView(); break;
        // When a sibling takes the focus and now lies in front, the window moves ahead of it
        // again. Modal views stay on top, and other menu windows are left alone.
        case cmReceivedFocus: {
          auto* v = static_cast<TView*>(event.message.infoPtr);
          if (v && v->owner == owner && !IsMenuWindow(v) && !(v->state & sfModal) && owner &&
              owner->IndexOf(this) > owner->IndexOf(v))
            PutInFrontOf(v);
          break;
        }
        default: break;
      }
      return;
    case evCommand:
      if (event.message.command == cmCloseMenuWindow) {
        // Clearing first also keeps a second menu window from closing on the same command.
        ClearEvent(event);
        CloseWindow();
      }
      return;
    default: return;
  }
}

// A six-character name alone gives 6 + 4 = 10 columns, with a two-character key text 6 + 2 + 6 =
// 14. The minimum of 7 is the width from which Draw shows the close mark.
TPoint TMenuEntryWindow::SizeFor(const TMenuItem& item) {
  int w = static_cast<int>(item.name.size()) + 4;
  if (!item.param.empty()) w = static_cast<int>(item.name.size() + item.param.size()) + 6;
  return {std::max(w, 7), 3};
}

// The base starts without a menu because the copy is built only afterwards. The menu holds exactly
// one entry, which ChooseEntry relies on with At(0).
TMenuEntryWindow::TMenuEntryWindow(TPoint at, const TMenuItem& item)
    : TMenuWindow(PlaceOnDesktop(at, SizeFor(item)), nullptr) {
  ownedMenu = NewMenu(NewItem(item.name, item.command, item.keyCode, item.helpCtx, item.param));
  menu = ownedMenu.get();
  helpCtx = item.helpCtx;
}

// Follows the mouse itself instead of running Execute, highlighting the entry while the pointer is
// on it. Only a release on an enabled entry posts the command.
void TMenuEntryWindow::ChooseEntry(TEvent& event) {
  TMenuItem* item = menu->At(0);
  auto onItem = [&](const TEvent& e) {
    TPoint p = MakeLocal(e.mouse.where);
    return GetItemRect(item).Contains(p);
  };
  AppState().menuWindowInUse = true;
  TEvent e = event;
  ClearEvent(event);
  bool on = onItem(e);
  current = on ? item : nullptr;
  DrawView();
  while (MouseEvent(e, evMouseMove | evMouseAuto)) {
    bool now = onItem(e);
    if (now != on) {
      on = now;
      current = on ? item : nullptr;
      DrawView();
    }
  }
  // The release ends the loop without passing through its body, so its position is tested here.
  on = onItem(e);
  current = nullptr;
  DrawView();
  AppState().menuWindowInUse = false;
  if (on && !item->Disabled()) PutEvent(TEvent::Command(item->command));
}

// One-entry windows count too, as they derive from TMenuWindow; nullptr gives false.
bool IsMenuWindow(const TView* view) {
  return dynamic_cast<const TMenuWindow*>(view) != nullptr;
}

// The window shows the menu itself, not a copy, so the menu must outlive it.
TMenuWindow* TearOffMenu(TMenu* menu, TPoint at) {
  if (!menu || !TProgram::deskTop) return nullptr;
  return Open(new TMenuWindow(PlaceOnDesktop(at, TMenuBox::BoxSize(menu)), menu));
}

TMenuWindow* TearOffEntry(const TMenuItem& item, TPoint at) {
  if (!TProgram::deskTop) return nullptr;
  return Open(new TMenuEntryWindow(at, item));
}

bool TearOffItem(const TMenuItem* item, TPoint at) {
  if (!item || item->IsSeparator()) return false;
  if (item->helpCtx == hcPickEntry || item->helpCtx == hcMacroEntry) return false;
  if (item->IsSubMenu()) return TearOffMenu(item->subMenu.get(), at) != nullptr;
  return TearOffEntry(*item, at) != nullptr;
}

}  // namespace quill
