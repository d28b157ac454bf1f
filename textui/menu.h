#pragma once
// Menu data: a TMenu is a list of TMenuItems; an item is a command entry (text with a ~hot~
// letter, key text, key code, help context), a sub-menu or a separator (empty name).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "textui/commands.h"

namespace quill {

struct TMenu;

struct TMenuItem {
  std::string name;  // empty: a separator line
  uint16_t command = 0;
  bool disabled = false;
  TKeyCode keyCode = 0;  // chooses the entry from anywhere while its command is enabled
  uint16_t helpCtx = hcNoContext;
  std::string param;  // key text drawn at the right
  std::unique_ptr<TMenu> subMenu;

  bool IsSeparator() const { return name.empty(); }
  bool IsSubMenu() const { return subMenu != nullptr; }
  // Disabled by its flag, or by its command being disabled.
  bool Disabled() const;
};

struct TMenu {
  std::vector<std::unique_ptr<TMenuItem>> items;
  TMenuItem* deflt = nullptr;  // the entry highlighted when the menu opens

  int Count() const { return static_cast<int>(items.size()); }
  TMenuItem* At(int i) const { return items[i].get(); }
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  TMenuItem* InsertAt(int index, std::unique_ptr<TMenuItem> item);
  // Removes the entries from index on (deflt falls back to the first entry).
  void Truncate(int index);
  // The enabled entry whose key code is keyCode, searched through the sub-menus.
  TMenuItem* FindKey(TKeyCode keyCode) const;
};

std::unique_ptr<TMenuItem> NewItem(std::string_view name, uint16_t command, TKeyCode keyCode,
                                   uint16_t helpCtx = hcNoContext, std::string_view param = {});
std::unique_ptr<TMenuItem> NewLine();
std::unique_ptr<TMenuItem> NewSubMenu(std::string_view name, uint16_t helpCtx,
                                      std::unique_ptr<TMenu> menu, TKeyCode keyCode = 0);

template <class... Items>
std::unique_ptr<TMenu> NewMenu(Items&&... items) {
  auto m = std::make_unique<TMenu>();
  (m->Add(std::forward<Items>(items)), ...);
  return m;
}

}  // namespace quill
