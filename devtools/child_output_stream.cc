// Stream forms of the output window (1015) and its interiors (1016 "DOS-Ausgaben", 1019
// "Ausgaben des 1. Programms"). The content is not stored: a loaded window shows the kept
// screen or the output lines of the running program.
#include "devtools/child_output_view.h"
#include "devtools/dos_screen_window.h"
#include "devtools/program_output_window.h"
#include "textui/scroll_bar.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

const TChildOutputSource* gSource = nullptr;

template <class V>
void StoreInterior(TStream& s, const V& v) {
  StoreViewForm(s, v);
}

template <class V>
V* LoadInterior(TStream& s) {
  if (gSource == nullptr) {
    s.Error(TStreamStatus::stFormatError);
    return nullptr;
  }
  auto* v = new V(TRect(0, 0, 1, 1), nullptr, nullptr, *gSource);
  LoadViewForm(s, *v);
  return v;
}

// Window form; sub-view references to the interior, the vertical and the horizontal bar.
void StoreWindow(TStream& s, const TChildOutputWindow& w) {
  StoreWindowForm(s, w);
  PutSubViewPtr(s, w, w.interior);
  PutSubViewPtr(s, w, w.vScrollBar);
  PutSubViewPtr(s, w, w.hScrollBar);
}

TChildOutputWindow* LoadWindow(TStream& s) {
  auto* w = new TChildOutputWindow(TRect(0, 0, 1, 1));
  if (!LoadWindowForm(s, *w)) return w;
  GetSubViewPtrAs(s, *w, w->interior);
  GetSubViewPtrAs(s, *w, w->vScrollBar);
  GetSubViewPtrAs(s, *w, w->hScrollBar);
  if (!s.Ok()) return w;
  if (w->interior == nullptr) {
    s.Error(TStreamStatus::stFormatError);
    return w;
  }
  w->interior->hScrollBar = w->hScrollBar;
  w->interior->vScrollBar = w->vScrollBar;
  w->interior->Refresh();
  return w;
}

}  // namespace

void RegisterChildOutputStreamTypes(const TChildOutputSource* source) {
  gSource = source;
  RegisterType<TDosScreenView, TView>(kDosScreenViewStreamType, "TDosScreenView",
                                      LoadInterior<TDosScreenView>, StoreInterior<TDosScreenView>);
  RegisterType<TProgramOutputView, TView>(kProgramOutputViewStreamType, "TProgramOutputView",
                                          LoadInterior<TProgramOutputView>,
                                          StoreInterior<TProgramOutputView>);
  RegisterType<TChildOutputWindow, TView>(kChildOutputWindowStreamType, "TChildOutputWindow",
                                          LoadWindow, StoreWindow);
}

}  // namespace quill
