// Stream forms of the result window (1027), its viewer (1028) and its list (1026).
#include <algorithm>

#include "editor/result_window.h"
#include "textui/scroll_bar.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

// Viewer: view form; the list as an object; first column shown, focused entry, first entry
// shown (16 bits each).
void StoreViewer(TStream& s, const TSearchResultViewer& v) {
  StoreViewForm(s, v);
  Put<TCollection>(s, v.List());
  s.WriteU16(static_cast<uint16_t>(v.indent));
  s.WriteU16(static_cast<uint16_t>(v.focused));
  s.WriteU16(static_cast<uint16_t>(v.topItem));
}

// Returns the viewer even when loading fails; the failure shows only in the stream's status. The
// viewer starts without a list and gets the loaded one through SetList.
TSearchResultViewer* LoadViewer(TStream& s) {
  auto* v = new TSearchResultViewer(TRect(0, 0, 1, 1), nullptr, nullptr, nullptr);
  if (!LoadViewForm(s, *v)) return v;
  TCollection* c = Get<TCollection>(s);
  auto* list = dynamic_cast<TSearchResultList*>(c);
  // The cast gives null for a missing object as well as for a collection of another type, so the
  // delete covers both. An error the stream already carries is kept rather than overwritten.
  if (!list) {
    delete c;
    if (s.Ok()) s.Error(TStreamStatus::stFormatError);
    return v;
  }
  v->SetList(list);
  // The three reads run from left to right, in the order StoreViewer writes them.
  const int indent = s.ReadU16(), focused = s.ReadU16(), top = s.ReadU16();
  if (!s.Ok()) return v;
  v->indent = std::min(indent, 255);
  // Stored positions may lie past the end of the list: with 5 entries, a focus of 9 and a top of 7
  // both become 4. An empty list keeps the positions SetList gave.
  if (v->range > 0) {
    v->focused = std::min(focused, v->range - 1);
    v->topItem = std::min(top, v->focused);
  }
  return v;
}

// Window: window form; sub-view references to the horizontal and the vertical scroll bar.
void StoreWindow(TStream& s, const TSearchResultWindow& w) {
  StoreWindowForm(s, w);
  PutSubViewPtr(s, w, w.HScrollBar);
  PutSubViewPtr(s, w, w.VScrollBar);
}

TSearchResultWindow* LoadWindow(TStream& s) {
  auto* w = new TSearchResultWindow(TRect(0, 0, 1, 1));
  if (!LoadWindowForm(s, *w)) return w;
  GetSubViewPtrAs(s, *w, w->HScrollBar);
  GetSubViewPtrAs(s, *w, w->VScrollBar);
  if (!s.Ok()) return w;
  // No reference to the viewer is stored, so it is found by its type among the loaded sub-views.
  for (TView* v : w->SubViews())
    if (auto* viewer = dynamic_cast<TSearchResultViewer*>(v)) w->Viewer = viewer;
  if (!w->Viewer) {
    s.Error(TStreamStatus::stFormatError);
    return w;
  }
  TSearchResultViewer& viewer = *w->Viewer;
  // LoadViewer built the viewer without scroll bars, so they are connected here.
  viewer.hScrollBar = w->HScrollBar;
  viewer.vScrollBar = w->VScrollBar;
  // Copied before the calls below, so that the loaded position is put back whatever they do to
  // these fields.
  const int focused = viewer.focused, top = viewer.topItem, indent = viewer.indent;
  // The maximum of 255 matches the limit LoadViewer sets on indent. A page step is a quarter of
  // the width: 19 columns for a width of 78, and at least 1 for a very narrow viewer.
  if (w->HScrollBar) w->HScrollBar->SetParams(indent, 0, 255, std::max(1, viewer.size.x / 4), 1);
  viewer.ListChanged();
  viewer.topItem = top;
  if (viewer.range > 0) viewer.FocusItemNum(focused);
  return w;
}

}  // namespace

void RegisterResultWindowStreamTypes() {
  // A stored viewer contains its list as an object, so the list type has to be known to the
  // streams too.
  RegisterResultListStreamType();
  RegisterType<TSearchResultViewer, TView>(kSearchResultViewerStreamType, "TSearchResultViewer",
                                           LoadViewer, StoreViewer);
  RegisterType<TSearchResultWindow, TView>(kSearchResultWindowStreamType, "TSearchResultWindow",
                                           LoadWindow, StoreWindow);
}

}  // namespace quill
