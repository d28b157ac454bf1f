#include "lists/desktop_file.h"

#include <algorithm>
#include <set>
#include <typeindex>

#include "common/commands.h"
#include "common/desktop_tail.h"
#include "common/program_context.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/view_stream.h"
#include "lists/pick_list.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/history_store.h"
#include "textui/program.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/window.h"

namespace quill {
namespace {

bool HasStreamType(const TView* v) {
  return FindStreamClass(std::type_index(typeid(*v))) != nullptr;
}

// The desktop's views that cannot be written (no stream type), with the icons or windows they
// are linked to.
std::set<TView*> Unwritable(const TDeskTop& desk) {
  std::set<TView*> out;
  for (TView* v : desk.SubViews())
    if (v != desk.background && !HasStreamType(v)) out.insert(v);
  for (TView* v : desk.SubViews()) {
    auto* w = dynamic_cast<TWindow*>(v);
    if (w && w->icon && out.count(w->icon)) out.insert(w);
    if (w && w->icon && out.count(w)) out.insert(w->icon);
  }
  return out;
}

// Takes the views out of the desktop while the file is written and puts them back where they
// were afterwards.
class TLeftOut {
 public:
  TLeftOut(TDeskTop& desk, std::set<TView*> views)
      : desk_(desk), order_(desk.SubViews()), views_(std::move(views)), current_(desk.current) {
    if (views_.empty()) return;
    desk_.Lock();
    for (TView* v : views_) desk_.Remove(v);
  }
  ~TLeftOut() {
    if (views_.empty()) return;
    for (size_t i = order_.size(); i-- > 0;) {
      if (!views_.count(order_[i])) continue;
      desk_.InsertBefore(order_[i], i + 1 < order_.size() ? order_[i + 1] : nullptr);
    }
    if (current_ && current_->owner == &desk_)
      desk_.SetCurrent(current_, TSelectMode::normalSelect);
    desk_.Unlock();
  }
  TLeftOut(const TLeftOut&) = delete;
  TLeftOut& operator=(const TLeftOut&) = delete;

 private:
  TDeskTop& desk_;
  std::vector<TView*> order_;
  std::set<TView*> views_;
  TView* current_;
};

}  // namespace

void PutDesktopItems(TStream& s, const TDeskTop& desk) {
  Put<TView>(s, &desk);
  const std::vector<uint8_t>& block = HistoryBlock();
  s.WriteU16(HistorySize());
  s.Write(block.data(), block.size());
  s.WriteU16(HistoryUsed());
  const TCollection* picks = &PickList();
  Put<TCollection>(s, picks);
  TDesktopErrorTable& table = Context().Service<TDesktopErrorTable>();
  if (table.put)
    table.put(s);
  else
    s.WriteU16(0);
}

bool DesktopFileImage(TDeskTop& desk, std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  {
    TLeftOut leftOut(desk, Unwritable(desk));
    PutDesktopItems(s, desk);
  }
  if (!s.Ok()) return false;
  bytes = s.Data();
  return true;
}

void CloseInvalidViews(TDeskTop& desk) {
  // Each view is tried once: a window that refuses to close stays (and keeps the desktop
  // invalid).
  std::set<const TView*> tried;
  for (;;) {
    TView* bad =
        desk.FirstThat([&tried](TView* v) { return !tried.count(v) && !v->Valid(cmValid); });
    if (!bad) return;
    tried.insert(bad);
    if (auto* w = dynamic_cast<TWindow*>(bad))
      w->Close();  // may destroy the window and its icon
    else
      desk.Destroy(bad);
  }
}

std::unique_ptr<TDeskTop> ReadDesktopObject(TStream& s) {
  std::unique_ptr<TView> view(Get<TView>(s));
  auto* desk = dynamic_cast<TDeskTop*>(view.get());
  if (!desk) {
    if (s.Ok()) s.Error(TStreamStatus::stFormatError);
    return nullptr;
  }
  view.release();
  std::unique_ptr<TDeskTop> result(desk);
  CloseInvalidViews(*result);
  return result;
}

TTextWindow* ClipboardOf(const TDeskTop& desk) {
  for (TView* v : desk.SubViews()) {
    auto* w = dynamic_cast<TTextWindow*>(v);
    if (w && w->IsClipboard && w->View && w->View->Store) return w;
  }
  return nullptr;
}

bool TakeDesktopTail(TStream& s) {
  const uint16_t keepSize = HistorySize();
  const uint16_t size = s.ReadU16();
  std::vector<uint8_t> block;
  if (s.Ok()) {
    block.resize(size);
    if (size > 0) s.Read(block.data(), size);
  }
  const uint16_t used = s.ReadU16();
  bool ok = s.Ok();
  std::unique_ptr<TCollection> loaded;
  if (ok) {
    loaded.reset(Get<TCollection>(s));
    ok = s.Ok() && (!loaded || dynamic_cast<TPickList*>(loaded.get()));
  }
  TDesktopErrorTable& table = Context().Service<TDesktopErrorTable>();
  if (ok && table.get) ok = table.get(s);
  if (ok) ok = HistoryRestore(block, used);
  if (!ok) {
    HistoryInit(keepSize);
    PickList().Reset(4);
    if (table.clear) table.clear();
    UpdatePickMenu();
    return false;
  }
  auto* picks = dynamic_cast<TPickList*>(loaded.get());
  PickList().Assign(picks ? picks->Entries() : std::vector<TPickEntry>(),
                    picks ? picks->Delta() : 4);
  UpdatePickMenu();
  return true;
}

void FitDesktopBounds() {
  TProgram* app = TProgram::application;
  if (!app || !TProgram::deskTop) return;
  const int w = app->Screen().Width(), h = app->Screen().Height();
  const TRect bounds(0, 1, w, std::max(1, h - 1));
  // Only a desktop of another size moves its windows inside: one of this size keeps them where
  // the user put them (also partly beyond an edge).
  if (!(TProgram::deskTop->GetBounds() == bounds)) TProgram::deskTop->ChangeBounds(bounds);
}

void InstallDesktop(std::unique_ptr<TDeskTop> desk) {
  TProgram* app = TProgram::application;
  if (!app || !desk) return;
  // The block mode the desktop was written in (every view carries it; the clipboard's is
  // always there).
  if (TTextWindow* clip = ClipboardOf(*desk)) {
    const bool columns = (clip->View->Spare & kSpareColumnBlocks) != 0;
    if (columns != (BlockMode() == TBlockMode::Columns))
      SetBlockMode(columns ? TBlockMode::Columns : TBlockMode::Lines);
  }
  TDeskTop* old = TProgram::deskTop;
  app->Lock();
  if (old) app->Remove(old);
  TDeskTop* fresh = desk.release();
  app->InsertBefore(fresh, nullptr);  // behind the menu bar and the status line
  TProgram::deskTop = fresh;
  fresh->Select();
  delete old;
  FitDesktopBounds();
  app->Unlock();
  Message(fresh, evBroadcast, cmBlockModeChanged, nullptr);
  app->Redraw();
}

}  // namespace quill
