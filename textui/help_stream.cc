// Stream forms of the help window and its viewer. The topic is read again from the help file
// the program set in THelpWindow::streamFile.
#include "textui/help_viewer.h"
#include "textui/scroll_bar.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

THelpViewer* LoadHelpViewer(TStream& s) {
  auto* v = new THelpViewer(TRect(), nullptr, nullptr, THelpWindow::streamFile, kHelpIndexContext);
  if (!LoadViewForm(s, *v)) return v;
  GetPeerViewPtrAs(s, v->hScrollBar);
  GetPeerViewPtrAs(s, v->vScrollBar);
  uint16_t context = s.ReadU16();
  int selected = s.ReadI16();
  int dx = s.ReadI32(), dy = s.ReadI32();
  if (!s.Ok()) return v;
  v->SwitchToTopic(context);
  THelpViewer::backList.pop_back();  // loading is no navigation
  v->SelectRef(selected);
  v->ScrollTo(dx, dy);
  return v;
}

void StoreHelpViewer(TStream& s, const THelpViewer& v) {
  StoreViewForm(s, v);
  PutPeerViewPtr(s, v.hScrollBar);
  PutPeerViewPtr(s, v.vScrollBar);
  s.WriteU16(v.Context());
  s.WriteI16(static_cast<int16_t>(v.Selected()));
  s.WriteI32(v.delta.x);
  s.WriteI32(v.delta.y);
}

THelpWindow* LoadHelpWindow(TStream& s) {
  auto* w = new THelpWindow(TRect(0, 0, 20, 6), THelpWindow::streamFile, kHelpIndexContext);
  w->Destroy(w->viewer);
  w->viewer = nullptr;
  // The constructor's scroll bars are replaced by the stored ones.
  while (w->Count() > 0) w->Destroy(w->First());
  w->frame = nullptr;
  if (LoadWindowForm(s, *w)) GetSubViewPtrAs(s, *w, w->viewer);
  return w;
}

void StoreHelpWindow(TStream& s, const THelpWindow& w) {
  StoreWindowForm(s, w);
  PutSubViewPtr(s, w, w.viewer);
}

}  // namespace

void RegisterHelpStreamTypes() {
  RegisterViewStreamTypes();
  RegisterType<THelpViewer, TView>(streamtype::kHelpViewer, "THelpViewer", LoadHelpViewer,
                                   StoreHelpViewer);
  RegisterType<THelpWindow, TView>(streamtype::kHelpWindow, "THelpWindow", LoadHelpWindow,
                                   StoreHelpWindow);
}

}  // namespace quill
