// Stream forms of menus, menu views and the status line.
#include <algorithm>

#include "textui/menu.h"
#include "textui/menu_bar.h"
#include "textui/menu_box.h"
#include "textui/status_line.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

constexpr int kMaxMenuDepth = 8;
constexpr uint16_t kMaxMenuItems = 255;
constexpr uint16_t kMaxStatusDefs = 256, kMaxStatusItems = 64;

// Writes a menu depth first: a submenu follows its own item directly, ahead of the next item. The
// default item comes last, as an index, because pointers mean nothing in a stream.
void WriteMenu(TStream& s, const TMenu& menu, int depth) {
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(menu.items.size(), kMaxMenuItems));
  s.WriteU16(count);
  for (uint16_t i = 0; i < count; ++i) {
    const TMenuItem& item = *menu.items[i];
    s.WriteString(item.name);
    s.WriteU16(item.command);
    s.WriteU8(item.disabled ? 1 : 0);
    s.WriteU16(item.keyCode);
    s.WriteU16(item.helpCtx);
    s.WriteString(item.param);
    // A submenu at depth 8 is left out and marked 0, as ReadMenu refuses that depth.
    bool sub = item.subMenu && depth + 1 < kMaxMenuDepth;
    s.WriteU8(sub ? 1 : 0);
    if (sub) WriteMenu(s, *item.subMenu, depth + 1);
  }
  // No default is stored as -1, and so is one cut off by the item limit: index 260 with 255 items
  // written gives -1.
  int deflt = menu.deflt ? menu.IndexOf(menu.deflt) : -1;
  s.WriteI16(static_cast<int16_t>(deflt < count ? deflt : -1));
}

// Returns null on failure, with the status set. Whatever was built so far is freed by the
// unique_ptrs.
std::unique_ptr<TMenu> ReadMenu(TStream& s, int depth) {
  auto menu = std::make_unique<TMenu>();
  uint16_t count = s.ReadU16();
  if (!s.Ok()) return nullptr;
  // The depth test bounds the recursion, however deep the stream claims to nest.
  if (count > kMaxMenuItems || depth >= kMaxMenuDepth) {
    s.Error(TStreamStatus::stFormatError, count);
    return nullptr;
  }
  for (uint16_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TMenuItem>();
    item->name = s.ReadString();
    item->command = s.ReadU16();
    item->disabled = s.ReadU8() != 0;
    item->keyCode = s.ReadU16();
    item->helpCtx = s.ReadU16();
    item->param = s.ReadString();
    uint8_t sub = s.ReadU8();
    // Checked once per item, so a stream that ends early stops here instead of adding zeroed items
    // up to count.
    if (!s.Ok()) return nullptr;
    if (sub > 1) {
      s.Error(TStreamStatus::stFormatError, sub);
      return nullptr;
    }
    if (sub) {
      item->subMenu = ReadMenu(s, depth + 1);
      if (!item->subMenu) return nullptr;
    }
    menu->items.push_back(std::move(item));
  }
  int16_t deflt = s.ReadI16();
  // With 3 items, -1 to 2 pass; -1 means no default.
  if (!s.Ok() || deflt < -1 || deflt >= count) {
    s.Error(TStreamStatus::stFormatError, deflt);
    return nullptr;
  }
  menu->deflt = deflt >= 0 ? menu->At(deflt) : nullptr;
  return menu;
}

TMenuBar* LoadMenuBar(TStream& s) {
  auto* bar = new TMenuBar(TRect(), std::make_unique<TMenu>());
  LoadMenuViewForm(s, *bar);
  return bar;
}
void StoreMenuBar(TStream& s, const TMenuBar& bar) {
  StoreMenuViewForm(s, bar);
}

TMenuBox* LoadMenuBox(TStream& s) {
  auto* box = new TMenuBox(TRect(), nullptr, nullptr);
  LoadMenuViewForm(s, *box);
  return box;
}
void StoreMenuBox(TStream& s, const TMenuBox& box) {
  StoreMenuViewForm(s, box);
}

TStatusLine* LoadStatusLine(TStream& s) {
  auto* line = new TStatusLine(TRect(), {});
  if (!LoadViewForm(s, *line)) return line;
  uint16_t count = s.ReadU16();
  if (!s.Ok() || count > kMaxStatusDefs) {
    s.Error(TStreamStatus::stFormatError, count);
    return line;
  }
  // Collected apart from the line, so that a bad definition leaves line->defs as it was.
  std::vector<TStatusDef> defs;
  for (uint16_t i = 0; i < count && s.Ok(); ++i) {
    TStatusDef d;
    d.min = s.ReadU16();
    d.max = s.ReadU16();
    uint16_t n = s.ReadU16();
    if (!s.Ok() || n > kMaxStatusItems || d.min > d.max) {
      s.Error(TStreamStatus::stFormatError, n);
      return line;
    }
    for (uint16_t k = 0; k < n && s.Ok(); ++k) {
      TStatusItem item;
      item.text = s.ReadString();
      item.keyCode = s.ReadU16();
      item.command = s.ReadU16();
      d.items.push_back(std::move(item));
    }
    defs.push_back(std::move(d));
  }
  line->defs = std::move(defs);
  // Looked up only now, because items points into the definition found and defs has to be in its
  // final place.
  const TStatusDef* d = line->FindDef(line->helpCtx);
  line->items = d ? &d->items : nullptr;
  return line;
}

void StoreStatusLine(TStream& s, const TStatusLine& line) {
  StoreViewForm(s, line);
  // Both counts are cut to the limits LoadStatusLine accepts, 256 definitions and 64 items in
  // each.
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(line.defs.size(), kMaxStatusDefs));
  s.WriteU16(count);
  for (uint16_t i = 0; i < count; ++i) {
    const TStatusDef& d = line.defs[i];
    s.WriteU16(d.min);
    s.WriteU16(d.max);
    uint16_t n = static_cast<uint16_t>(std::min<size_t>(d.items.size(), kMaxStatusItems));
    s.WriteU16(n);
    for (uint16_t k = 0; k < n; ++k) {
      s.WriteString(d.items[k].text);
      s.WriteU16(d.items[k].keyCode);
      s.WriteU16(d.items[k].command);
    }
  }
}

}  // namespace

void WriteMenuTree(TStream& s, const TMenu& menu) {
  WriteMenu(s, menu, 0);
}

std::unique_ptr<TMenu> ReadMenuTree(TStream& s) {
  std::unique_ptr<TMenu> m = ReadMenu(s, 0);
  // Makes sure a null result comes with an error status.
  if (!m && s.Ok()) s.Error(TStreamStatus::stFormatError);
  return m;
}

void StoreMenuViewForm(TStream& s, const TMenuView& v) {
  StoreViewForm(s, v);
  s.WriteU8(v.menu ? 1 : 0);
  if (v.menu) WriteMenuTree(s, *v.menu);
}

// Keeps menu and ownedMenu in step: ownedMenu holds the tree and menu points to it, and both are
// null if the tree cannot be read or the flag is 0. A flag other than 0 or 1 is an error.
bool LoadMenuViewForm(TStream& s, TMenuView& v) {
  if (!LoadViewForm(s, v)) return false;
  uint8_t hasMenu = s.ReadU8();
  // Cleared first so it cannot outlast the menu replaced below.
  v.current = nullptr;
  if (hasMenu == 1) {
    v.ownedMenu = ReadMenuTree(s);
    v.menu = v.ownedMenu.get();
  } else if (hasMenu == 0) {
    v.ownedMenu.reset();
    v.menu = nullptr;
  } else {
    s.Error(TStreamStatus::stFormatError, hasMenu);
  }
  return s.Ok();
}

// Call before menu bars, menu boxes or status lines are streamed; Get and Put fail on types not
// registered.
void RegisterMenuStreamTypes() {
  RegisterType<TMenuBar, TView>(streamtype::kMenuBar, "TMenuBar", LoadMenuBar, StoreMenuBar);
  RegisterType<TMenuBox, TView>(streamtype::kMenuBox, "TMenuBox", LoadMenuBox, StoreMenuBox);
  RegisterType<TStatusLine, TView>(streamtype::kStatusLine, "TStatusLine", LoadStatusLine,
                                   StoreStatusLine);
}

}  // namespace quill
