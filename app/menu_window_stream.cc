// Stream forms of menu windows. A menu window stores the path of its menu in the program's
// menu bar (entry indices from the bar down), a one-entry window the entry itself.
#include <vector>

#include "app/menu_bar.h"
#include "app/menu_window.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

constexpr uint8_t kMaxPath = 8;

bool PathTo(const TMenu* root, const TMenu* target, std::vector<uint8_t>& path) {
  if (root == target) return true;
  if (!root || path.size() >= kMaxPath) return false;
  for (int i = 0; i < root->Count() && i < 255; ++i) {
    const TMenuItem* p = root->At(i);
    if (!p->subMenu) continue;
    path.push_back(static_cast<uint8_t>(i));
    if (PathTo(p->subMenu.get(), target, path)) return true;
    path.pop_back();
  }
  return false;
}

TMenu* MenuOfPath(const std::vector<uint8_t>& path) {
  TEditorMenuBar* bar = EditorMenuBar();
  TMenu* m = bar ? bar->menu : nullptr;
  for (uint8_t i : path) {
    if (!m || i >= m->Count() || !m->At(i)->subMenu) return nullptr;
    m = m->At(i)->subMenu.get();
  }
  return m;
}

void StoreMenuWindow(TStream& s, const TMenuWindow& w) {
  StoreViewForm(s, w);
  std::vector<uint8_t> path;
  TEditorMenuBar* bar = EditorMenuBar();
  if (!bar || !PathTo(bar->menu, w.menu, path)) path.clear();
  s.WriteU8(static_cast<uint8_t>(path.size()));
  for (uint8_t i : path) s.WriteU8(i);
  s.WriteU8(w.tearOff);
}

TMenuWindow* LoadMenuWindow(TStream& s) {
  auto w = std::make_unique<TMenuWindow>(TRect(0, 0, 10, 3), nullptr);
  if (!LoadViewForm(s, *w)) return nullptr;
  uint8_t n = s.ReadU8();
  if (!s.Ok() || n > kMaxPath) {
    s.Error(TStreamStatus::stFormatError, n);
    return nullptr;
  }
  std::vector<uint8_t> path(n);
  for (uint8_t& i : path) i = s.ReadU8();
  w->tearOff = s.ReadU8();
  TMenu* menu = s.Ok() ? MenuOfPath(path) : nullptr;
  if (!menu || n == 0) {
    if (s.Ok()) s.Error(TStreamStatus::stFormatError, n);
    return nullptr;
  }
  w->menu = menu;
  w->Announce();
  return w.release();
}

void StoreEntryWindow(TStream& s, const TMenuEntryWindow& w) {
  StoreViewForm(s, w);
  const TMenuItem* item = w.menu && w.menu->Count() == 1 ? w.menu->At(0) : nullptr;
  s.WriteString(item ? item->name : "");
  s.WriteU16(item ? item->command : 0);
  s.WriteU16(item ? item->keyCode : 0);
  s.WriteU16(item ? item->helpCtx : 0);
  s.WriteString(item ? item->param : "");
}

TMenuEntryWindow* LoadEntryWindow(TStream& s) {
  TMenuItem item;
  auto probe = std::make_unique<TMenuWindow>(TRect(0, 0, 10, 3), nullptr);
  if (!LoadViewForm(s, *probe)) return nullptr;
  item.name = s.ReadString();
  item.command = s.ReadU16();
  item.keyCode = s.ReadU16();
  item.helpCtx = s.ReadU16();
  item.param = s.ReadString();
  if (!s.Ok()) return nullptr;
  if (item.name.empty() || item.command == 0) {
    s.Error(TStreamStatus::stFormatError, item.command);
    return nullptr;
  }
  auto* w = new TMenuEntryWindow(TPoint{0, 0}, item);
  // The stored place, with the size the entry needs.
  TRect r = probe->GetBounds();
  TPoint size = TMenuEntryWindow::SizeFor(item);
  w->SetBounds(TRect(r.a.x, r.a.y, r.a.x + size.x, r.a.y + size.y));
  w->Announce();
  return w;
}

// The program's menu bar (1300) and its pull-down boxes (1301): the menu-view form and the
// tear-off flag. They live beside the desktop or only while a menu runs, never on it, so a
// desktop stream that holds one is damaged: reading checks the form and refuses the object.
template <class M>
void StoreMenuFormWithTearOff(TStream& s, const M& m) {
  StoreMenuViewForm(s, m);
  s.WriteU8(m.tearOff);
}

template <class M>
M* RefuseMenuView(TStream& s) {
  TMenuBox probe(TRect(0, 0, 1, 1), nullptr, nullptr);
  if (LoadMenuViewForm(s, probe)) s.ReadU8();
  s.Error(TStreamStatus::stFormatError);
  return nullptr;
}

}  // namespace

void RegisterMenuWindowStreamTypes() {
  RegisterType<TEditorMenuBar, TView>(kMenuBarStreamType, "TEditorMenuBar",
                                      RefuseMenuView<TEditorMenuBar>,
                                      StoreMenuFormWithTearOff<TEditorMenuBar>);
  RegisterType<TEditorMenuBox, TView>(kMenuBoxStreamType, "TEditorMenuBox",
                                      RefuseMenuView<TEditorMenuBox>,
                                      StoreMenuFormWithTearOff<TEditorMenuBox>);
  RegisterType<TMenuWindow, TView>(kMenuWindowStreamType, "TMenuWindow", LoadMenuWindow,
                                   StoreMenuWindow);
  RegisterType<TMenuEntryWindow, TView>(kMenuEntryWindowStreamType, "TMenuEntryWindow",
                                        LoadEntryWindow, StoreEntryWindow);
}

}  // namespace quill
