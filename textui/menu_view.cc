/*
 * Runs menus as nested modal loops, one Execute per open menu. Outside a loop, HandleEvent either
 * sends the command of a key code at once or calls DoSelect, which queues the event again and runs
 * the view through its owner. Execute opens a sub-menu by running another view the same way. An
 * event that closes a sub-menu is queued again for its parent, which is how a key or click travels
 * up to the menu it concerns. The highlighted entry is in current, and the menu's deflt remembers
 * it between runs.
 */
#include "textui/menu_view.h"

#include "textui/group.h"
#include "textui/menu_box.h"

namespace quill {

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TView(bounds), menu(aMenu), parentMenu(aParentMenu) {
  eventMask |= evBroadcast;
}

TMenuView::~TMenuView() = default;

const TPalette* TMenuView::GetPalette() const {
  // normal, disabled, shortcut, selected, selected disabled, selected shortcut
  static const TPalette p("\x02\x03\x04\x05\x06\x07", 6);
  return &p;
}

uint16_t TMenuView::ItemColor(const TMenuItem* item, bool selected) const {
  // The low byte picks the text colour and the high byte the hot letter's. Disabled entries use
  // the same index for both, so their hot letter does not stand out.
  if (item && item->Disabled()) return GetColor(selected ? 0x0505 : 0x0202);
  return GetColor(selected ? 0x0604 : 0x0301);
}

TMenuView* TMenuView::TopMenu() {
  TMenuView* p = this;
  while (p->parentMenu) p = p->parentMenu;
  return p;
}

TMenuItem* TMenuView::FindItem(char ch) const {
  // Zero stands for a key without a letter, as GetAltChar reports it, and must not match an entry
  // that has no hot letter.
  if (!menu || ch == 0) return nullptr;
  uint8_t want = HotUpper(static_cast<uint8_t>(ch));
  for (const auto& p : menu->items) {
    if (p->IsSeparator() || p->Disabled()) continue;
    char hot = quill::HotKey(p->name);
    if (hot != 0 && HotUpper(static_cast<uint8_t>(hot)) == want) return p.get();
  }
  return nullptr;
}

TMenuItem* TMenuView::HotKey(TKeyCode keyCode) const {
  return menu ? menu->FindKey(keyCode) : nullptr;
}

TRect TMenuView::GetItemRect(const TMenuItem* item) const {
  (void)item;
  return TRect(0, 0, 0, 0);
}

TMenuItem* TMenuView::ItemAt(TPoint local) const {
  if (!menu) return nullptr;
  for (const auto& p : menu->items)
    if (GetItemRect(p.get()).Contains(local)) return p.get();
  return nullptr;
}

TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) {
  // The caller owns the new view; Execute deletes it once its loop has ended.
  return new TMenuBox(TMenuBox::GetRect(bounds, aMenu), aMenu, aParentMenu);
}

uint16_t TMenuView::GetHelpCtx() {
  TMenuView* c = this;
  // Climbs from this menu towards the top until a highlighted entry has a help context of its own.
  // If none has, this view's helpCtx is used.
  while (c && (!c->current || c->current->helpCtx == hcNoContext || c->current->IsSeparator()))
    c = c->parentMenu;
  return c ? c->current->helpCtx : helpCtx;
}

void TMenuView::TrackKey(bool findNext) {
  if (!menu || menu->items.empty()) return;
  int n = menu->Count();
  // Without a current entry the start is chosen so that the first step lands on an end: with 3
  // entries, forward goes from 2 to 0 and backward from 0 to 2. After n steps the search gives up,
  // so a menu of nothing but separators leaves current unchanged.
  int i = current ? menu->IndexOf(current) : (findNext ? n - 1 : 0);
  for (int k = 0; k < n; ++k) {
    i = findNext ? (i + 1) % n : (i - 1 + n) % n;
    if (!menu->At(i)->IsSeparator()) {
      current = menu->At(i);
      return;
    }
  }
}

bool TMenuView::TrackMouse(const TEvent& e) {
  current = ItemAt(MakeLocal(e.mouse.where));
  return current != nullptr;
}

bool TMenuView::MouseInOwner(const TEvent& e) const {
  // A height of 1 marks the parent as a bar. The test is whether the mouse is on the title this
  // box was opened from.
  if (!parentMenu || parentMenu->size.y != 1 || !parentMenu->current) return false;
  TPoint mouse = parentMenu->MakeLocal(e.mouse.where);
  return parentMenu->GetItemRect(parentMenu->current).Contains(mouse);
}

bool TMenuView::MouseInMenus(const TEvent& e) const {
  TMenuView* p = parentMenu;
  while (p && !p->MouseInView(e.mouse.where)) p = p->parentMenu;
  return p != nullptr;
}

// One round reads an event, turns it into an action and a new current entry, redraws if the entry
// changed, and then opens a sub-menu or picks a command. autoSelect means that a highlighted
// sub-menu opens without Enter, as in a bar once it has been pulled down. mouseActive records that
// the mouse has been on an entry.
uint16_t TMenuView::Execute() {
  enum Action { doNothing, doSelect, doReturn };
  bool autoSelect = false;
  bool mouseActive = false;
  uint16_t result = 0;
  TEvent e;
  if (!menu) return 0;
  current = menu->deflt;
  if (current && current->IsSeparator()) TrackKey(true);
  TMenuItem* itemShown = current;
  DrawView();
  Action action;
  do {
    action = doNothing;
    bool fromSubMenu = false;
    GetEvent(e);
    // A script that has run out delivers no more events, so without this the loop would not end.
    if (e.what == evNothing && ScriptedInputEnded()) {
      action = doReturn;
    } else if (FilterEvent(e)) {
      action = doReturn;
    } else {
      switch (e.what) {
        case evMouseDown:
          if (MouseInView(e.mouse.where) || MouseInOwner(e)) {
            if (TrackMouse(e)) mouseActive = true;
            if (size.y == 1) autoSelect = true;
          } else {
            action = doReturn;
          }
          break;
        case evMouseUp:
          if (TrackMouse(e)) mouseActive = true;
          // Releasing the button on the title that opened this box keeps the box open. So does a
          // release before the mouse has touched an entry; after that, a release off the entries
          // closes it.
          if (MouseInOwner(e)) {
            current = menu->deflt;
          } else if (current && !current->IsSeparator()) {
            action = doSelect;
          } else if (mouseActive) {
            action = doReturn;
          } else {
            current = menu->deflt;
          }
          break;
        case evMouseMove:
          if (e.mouse.buttons) {
            if (TrackMouse(e)) mouseActive = true;
            // Dragging into a menu further up closes this one. The move is queued again below, so
            // the parent can highlight what is under the mouse.
            if (!(MouseInView(e.mouse.where) || MouseInOwner(e)) && MouseInMenus(e))
              action = doReturn;
          }
          break;
        case evKeyDown: {
          TKeyCode k = e.keyDown.keyCode;
          switch (k) {
            case kbUp:
            case kbDown:
              if (size.y != 1)
                TrackKey(k == kbDown);
              else if (k == kbDown)
                autoSelect = true;
              break;
            case kbLeft:
            case kbRight:
              if (!parentMenu)
                TrackKey(k == kbRight);
              else
                action = doReturn;
              break;
            case kbHome:
            case kbEnd:
              if (size.y != 1) {
                // With no current entry, TrackKey(true) finds the first entry and TrackKey(false)
                // the last.
                current = nullptr;
                TrackKey(k == kbHome);
              }
              break;
            case kbEnter:
              if (size.y == 1) autoSelect = true;
              action = doSelect;
              break;
            case kbEsc:
              action = doReturn;
              // Tells the parent to drop autoSelect. Otherwise it would open the same sub-menu
              // again at once.
              if (parentMenu) parentMenu->escapedSub_ = true;
              ClearEvent(e);
              break;
            default: {
              TMenuView* target = this;
              char ch = GetAltChar(k);
              if (ch == 0)
                ch = static_cast<char>(e.keyDown.charCode);
              else
                target = TopMenu();
              // A plain letter is looked up in this menu, an Alt letter in the top menu. If
              // neither names an entry, the key code is tried on the whole menu tree.
              TMenuItem* p = target->FindItem(ch);
              if (!p) {
                p = TopMenu()->HotKey(k);
                if (p && CommandEnabled(p->command)) {
                  result = p->command;
                  action = doReturn;
                }
              } else if (target == this) {
                if (size.y == 1) autoSelect = true;
                action = doSelect;
                current = p;
              } else if (parentMenu != target || parentMenu->current != p) {
                // The Alt letter belongs to another top entry: this menu closes and hands the key
                // up. The letter of the title already open is ignored.
                action = doReturn;
              }
              break;
            }
          }
          break;
        }
        case evCommand:
          if (e.message.command == cmMenu) {
            autoSelect = false;
            if (parentMenu) action = doReturn;
          } else {
            action = doReturn;
          }
          break;
        // The loop reads events itself, so broadcasts must be passed on for the colours to follow
        // the command set.
        case evBroadcast: HandleEvent(e); break;
        default: break;
      }
    }
    if (itemShown != current) {
      itemShown = current;
      DrawView();
    }
    // autoSelect alone opens sub-menus; an entry with a command still needs doSelect.
    if ((action == doSelect || (action == doNothing && autoSelect)) && current &&
        !current->IsSeparator()) {
      if (current->IsSubMenu()) {
        if (!current->Disabled()) {
          // The sub-menu has to see the same mouse event, so that it can go on tracking the
          // button.
          if (e.what & (evMouseDown | evMouseMove)) PutEvent(e);
          TRect r = GetItemRect(current);
          r.a.x += origin.x;
          // The box goes into the row below the entry, in the owner's coordinates. Under a bar it
          // moves one column left, which puts its frame below the blank before the title, as its
          // own first column is a margin.
          r.a.y = r.b.y + origin.y;
          r.b = owner ? owner->size : TPoint{r.a.x + 1, r.a.y + 1};
          if (size.y == 1) r.a.x--;
          TMenuView* target = TopMenu()->NewSubView(r, current->subMenu.get(), this);
          result = owner ? owner->ExecView(target) : 0;
          // The sub-menu checked its result; its ExecView may since have restored an older
          // command set.
          fromSubMenu = result != 0;
          delete target;
          if (escapedSub_) {
            autoSelect = false;
            escapedSub_ = false;
          }
          if (ScriptedInputEnded()) action = doReturn;
        }
      } else if (action == doSelect) {
        result = current->command;
      }
    }
    // A disabled command is reset to 0 and the menu stays open.
    if (result != 0 && (fromSubMenu || CommandEnabled(result))) {
      action = doReturn;
      ClearEvent(e);
    } else {
      result = 0;
    }
  } while (action != doReturn);
  // A sub-menu returns the event that closed it to its parent: after Left or Right the bar moves
  // on and, with autoSelect still set, opens the neighbouring menu. The top menu passes on
  // commands but swallows other events, such as a click outside.
  if (e.what != evNothing && (parentMenu || e.what == evCommand)) PutEvent(e);
  if (current) {
    // The next run starts on this entry, while clearing current removes the highlight from the
    // closed menu.
    menu->deflt = current;
    current = nullptr;
  }
  DrawView();
  return result;
}

void TMenuView::DoSelect(TEvent& event) {
  // Execute reads the event again from the queue and acts on it, so the click or Alt letter that
  // started the menu also opens the right title.
  PutEvent(event);
  // The loop only returns enabled commands; ExecView may since have restored an older set.
  uint16_t command = owner ? owner->ExecView(this) : 0;
  if (command != 0) PutEvent(TEvent::Command(command));
  ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event) {
  if (!menu) return;
  switch (event.what) {
    case evMouseDown:
      if (!(state & sfModal)) DoSelect(event);
      break;
    case evKeyDown: {
      if (state & sfModal) break;
      if (FindItem(GetAltChar(event.keyDown.keyCode))) {
        DoSelect(event);
        break;
      }
      TMenuItem* p = HotKey(event.keyDown.keyCode);
      if (p && CommandEnabled(p->command)) {
        ClearEvent(event);
        PutEvent(TEvent::Command(p->command));
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu && !(state & sfModal)) DoSelect(event);
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default: break;
  }
}

}  // namespace quill
