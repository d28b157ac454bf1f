/*
 * Builds and searches the menu tree. The New functions make single entries, which a TMenu takes
 * over through Add or InsertAt, so a menu owns its entries and their sub-menus. deflt is a plain
 * pointer into items, and whatever changes the list must keep it valid.
 */
#include "textui/menu.h"

#include "textui/view.h"

namespace quill {

bool TMenuItem::Disabled() const {
  if (disabled) return true;
  // Command 0 means no command, so such an entry is disabled by its flag alone.
  return command != 0 && !TView::CommandEnabled(command);
}

int TMenu::IndexOf(const TMenuItem* item) const {
  for (int i = 0; i < Count(); ++i)
    if (items[i].get() == item) return i;
  return -1;
}

TMenuItem* TMenu::Add(std::unique_ptr<TMenuItem> item) {
  return InsertAt(Count(), std::move(item));
}

TMenuItem* TMenu::InsertAt(int index, std::unique_ptr<TMenuItem> item) {
  if (!item) return nullptr;
  // An index out of range appends.
  if (index < 0 || index > Count()) index = Count();
  TMenuItem* p = item.get();
  items.insert(items.begin() + index, std::move(item));
  if (!deflt) deflt = p;
  return p;
}

void TMenu::Truncate(int index) {
  if (index < 0) index = 0;
  if (index >= Count()) return;
  // Must come before the erase: afterwards deflt could point to a destroyed entry. With 5 entries,
  // Truncate(3) drops a default at 3 or 4 and keeps one at 0 to 2.
  if (deflt && IndexOf(deflt) >= index) deflt = nullptr;
  items.erase(items.begin() + index, items.end());
  if (!deflt && !items.empty()) deflt = items.front().get();
}

TMenuItem* TMenu::FindKey(TKeyCode keyCode) const {
  // Entries without a key hold 0, so a search for 0 would hit the first of them.
  if (keyCode == 0) return nullptr;
  for (const auto& p : items) {
    if (p->IsSeparator() || p->disabled) continue;
    if (p->IsSubMenu()) {
      // A sub-menu without a match does not end the search; the entries after it follow. A
      // sub-menu with its disabled flag set hides its whole content.
      if (TMenuItem* q = p->subMenu->FindKey(keyCode)) return q;
    } else if (p->keyCode == keyCode) {
      return p.get();
    }
  }
  return nullptr;
}

std::unique_ptr<TMenuItem> NewItem(std::string_view name, uint16_t command, TKeyCode keyCode,
                                   uint16_t helpCtx, std::string_view param) {
  auto p = std::make_unique<TMenuItem>();
  p->name = name;
  p->command = command;
  p->keyCode = keyCode;
  p->helpCtx = helpCtx;
  p->param = param;
  return p;
}

std::unique_ptr<TMenuItem> NewLine() {
  return std::make_unique<TMenuItem>();
}

std::unique_ptr<TMenuItem> NewSubMenu(std::string_view name, uint16_t helpCtx,
                                      std::unique_ptr<TMenu> menu, TKeyCode keyCode) {
  auto p = std::make_unique<TMenuItem>();
  p->name = name;
  p->helpCtx = helpCtx;
  p->keyCode = keyCode;
  p->subMenu = std::move(menu);
  return p;
}

}  // namespace quill
