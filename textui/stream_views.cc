/*
 * Reads and writes the binary forms of views, groups, windows and desktops. Each form starts with
 * that of its base, and loading must read the fields in exactly the order in which storing wrote
 * them. Siblings name each other by 1-based index: while a group loads, these references gather in
 * the innermost entry of loadFrames and are bound once its sub-views exist, and storeOwners is the
 * matching stack for writing. Nested views come back to the functions here through Put and Get,
 * using the records that RegisterViewStreamTypes sets up.
 */
#include "textui/stream_views.h"

#include <algorithm>
#include <cstring>

#include "textui/desktop.h"
#include "textui/frame.h"
#include "textui/scroll_bar.h"
#include "textui/stream_registry.h"
#include "textui/window.h"

namespace quill {
namespace {

struct PeerFixup {
  uint16_t index;
  std::function<bool(TView*)> setter;
};

// Both vectors are stacks with the innermost group last: loadFrames holds the unbound references
// of each group being read, storeOwners the groups being written.
std::vector<std::vector<PeerFixup>> loadFrames;
std::vector<const TGroup*> storeOwners;
std::string deskTopHeader;

// Pops the innermost load frame when a group form (or scope) ends, whatever happened.
class LoadFrame {
 public:
  LoadFrame() : depth_(loadFrames.size()) { loadFrames.emplace_back(); }
  ~LoadFrame() {
    // Shrinking to the remembered depth also drops entries that were opened later and left behind.
    if (loadFrames.size() > depth_) loadFrames.resize(depth_);
  }
  // Looked up by index on each call, since nested groups can make loadFrames reallocate. The
  // reference holds only until the next entry is added.
  std::vector<PeerFixup>& Fixups() { return loadFrames[depth_]; }

 private:
  size_t depth_;
};

bool ResolveFixups(TStream& s, std::vector<PeerFixup>& fixups, const std::vector<TView*>& views) {
  if (!s.Ok()) return false;
  for (PeerFixup& f : fixups) {
    TView* target = nullptr;
    // With three views the indices 1 to 3 are accepted, 3 meaning views[2]; 4 is a format error.
    if (f.index > views.size()) {
      s.Error(TStreamStatus::stFormatError, f.index);
      return false;
    }
    if (f.index) target = views[f.index - 1u];
    if (!f.setter(target)) {
      s.Error(TStreamStatus::stFormatError, f.index);
      return false;
    }
  }
  fixups.clear();
  return true;
}

// A window and its icon name each other. A damaged stream can make the links one-sided (a
// window naming an icon that names another window), which would leave a dangling link when one
// of them is destroyed: such links are dropped, whatever else went wrong.
void DropOneSidedIcons(const std::vector<TView*>& views) {
  for (TView* v : views) {
    auto* w = dynamic_cast<TWindow*>(v);
    if (!w || !w->icon) continue;
    // Membership is tested first, so that w->icon is followed only when it points to a view in
    // this list.
    const bool member = std::find(views.begin(), views.end(), w->icon) != views.end();
    if (!member || w->icon->icon != w) w->icon = nullptr;
  }
}

int16_t ReadCoord(TStream& s) {
  int16_t v = s.ReadI16();
  // The value is returned even when it is out of range; callers learn of it from the stream
  // status. 10000 passes, 10001 sets the error.
  if (v < -kMaxStreamCoord || v > kMaxStreamCoord) s.Error(TStreamStatus::stFormatError, v);
  return v;
}

void WritePoint(TStream& s, TPoint p) {
  s.WriteI16(static_cast<int16_t>(p.x));
  s.WriteI16(static_cast<int16_t>(p.y));
}

TPoint ReadPoint(TStream& s) {
  TPoint p;
  p.x = ReadCoord(s);
  p.y = ReadCoord(s);
  return p;
}

// Transient state that never comes back from a stream.
constexpr uint16_t kTransientState =
    sfActive | sfSelected | sfFocused | sfDragging | sfModal | sfExposed;

// The view is returned even when reading failed: GetObjectRaw sees the stream status and destroys
// it. The other load functions here rely on the same rule.
TView* LoadPlainView(TStream& s) {
  auto* v = new TView(TRect());
  LoadViewForm(s, *v);
  return v;
}
void StorePlainView(TStream& s, const TView& v) {
  StoreViewForm(s, v);
}

TFrame* LoadFrameView(TStream& s) {
  auto* f = new TFrame(TRect());
  LoadViewForm(s, *f);
  return f;
}
void StoreFrameView(TStream& s, const TFrame& f) {
  StoreViewForm(s, f);
}

TScrollBar* LoadScrollBar(TStream& s) {
  auto* b = new TScrollBar(TRect(0, 0, 1, 1));
  LoadViewForm(s, *b);
  b->value = s.ReadI32();
  b->minVal = s.ReadI32();
  b->maxVal = s.ReadI32();
  b->pgStep = s.ReadI32();
  b->arStep = s.ReadI32();
  s.Read(b->chars, sizeof b->chars);
  // Far beyond any text or list (the geometry multiplies these).
  constexpr int kLimit = 1 << 24;
  const auto inRange = [](int v) { return v >= -kLimit && v <= kLimit; };
  // value needs no limit test of its own, because it has to lie between minVal and maxVal, which
  // have one.
  if (b->minVal > b->maxVal || b->value < b->minVal || b->value > b->maxVal ||
      !inRange(b->minVal) || !inRange(b->maxVal) || !inRange(b->pgStep) || !inRange(b->arStep))
    s.Error(TStreamStatus::stFormatError);
  return b;
}
void StoreScrollBar(TStream& s, const TScrollBar& b) {
  StoreViewForm(s, b);
  s.WriteI32(b.value);
  s.WriteI32(b.minVal);
  s.WriteI32(b.maxVal);
  s.WriteI32(b.pgStep);
  s.WriteI32(b.arStep);
  s.Write(b.chars, sizeof b.chars);
}

TGroup* LoadGroup(TStream& s) {
  auto* g = new TGroup(TRect());
  LoadGroupForm(s, *g);
  return g;
}
void StoreGroup(TStream& s, const TGroup& g) {
  StoreGroupForm(s, g);
}

TWindow* LoadWindow(TStream& s) {
  auto* w = new TWindow(TRect(), "", wnNoNumber);
  LoadWindowForm(s, *w);
  return w;
}
void StoreWindow(TStream& s, const TWindow& w) {
  StoreWindowForm(s, w);
}

TBackground* LoadBackground(TStream& s) {
  auto* b = new TBackground(TRect(), ' ');
  LoadViewForm(s, *b);
  b->pattern = static_cast<char>(s.ReadU8());
  return b;
}
void StoreBackground(TStream& s, const TBackground& b) {
  StoreViewForm(s, b);
  s.WriteU8(static_cast<uint8_t>(b.pattern));
}

TDeskTop* LoadDeskTop(TStream& s) {
  auto* d = new TDeskTop(TRect());
  // With an empty header no string is read at all, just as StoreDeskTop writes none, so the same
  // header must be set for writing and for reading.
  if (!deskTopHeader.empty() && s.ReadString() != deskTopHeader) {
    s.Error(TStreamStatus::stFormatError);
    return d;
  }
  // LoadGroupForm refuses a group that already has sub-views, so the present background goes
  // first. The new one is picked from the loaded sub-views by index.
  d->Destroy(d->background);
  d->background = nullptr;
  if (LoadGroupForm(s, *d)) GetSubViewPtrAs(s, *d, d->background);
  if (s.Ok() && !d->background) s.Error(TStreamStatus::stFormatError);
  return d;
}
void StoreDeskTop(TStream& s, const TDeskTop& d) {
  if (!deskTopHeader.empty()) s.WriteString(deskTopHeader);
  StoreGroupForm(s, d);
  PutSubViewPtr(s, d, d.background);
}

}  // namespace

void WriteLongString(TStream& s, const std::string& text) {
  // The length field has 16 bits, so longer text is cut: of 70000 bytes the first 65535 are
  // written.
  size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
  s.WriteU16(static_cast<uint16_t>(n));
  s.Write(text.data(), n);
}

std::string ReadLongString(TStream& s, size_t maxLength) {
  uint16_t n = s.ReadU16();
  if (!s.Ok()) return {};
  // Checked before the buffer is allocated, so the caller's limit also bounds the memory used.
  if (n > maxLength) {
    s.Error(TStreamStatus::stFormatError, n);
    return {};
  }
  std::string text(n, '\0');
  if (n) s.Read(text.data(), n);
  // A short read gives an empty string, not the part that arrived.
  if (!s.Ok()) text.clear();
  return text;
}

void StoreViewForm(TStream& s, const TView& v) {
  WritePoint(s, v.origin);
  WritePoint(s, v.size);
  WritePoint(s, v.cursor);
  s.WriteU8(v.growMode);
  s.WriteU8(v.dragMode);
  s.WriteU16(v.helpCtx);
  s.WriteU16(v.state);
  s.WriteU16(v.options);
  s.WriteU16(v.eventMask);
}

bool LoadViewForm(TStream& s, TView& v) {
  v.origin = ReadPoint(s);
  v.size = ReadPoint(s);
  v.cursor = ReadPoint(s);
  v.growMode = s.ReadU8();
  v.dragMode = s.ReadU8();
  v.helpCtx = s.ReadU16();
  // StoreViewForm writes the state as it stands, so the transient bits are masked out here. A view
  // that was focused when stored comes back unfocused.
  v.state = static_cast<uint16_t>(s.ReadU16() & ~kTransientState);
  v.options = s.ReadU16();
  v.eventMask = s.ReadU16();
  // ReadCoord lets negative values through because an origin may be negative; a size may not.
  if (v.size.x < 0 || v.size.y < 0) s.Error(TStreamStatus::stFormatError);
  return s.Ok();
}

void StoreGroupForm(TStream& s, const TGroup& g) {
  StoreViewForm(s, g);
  const std::vector<TView*>& views = g.SubViews();
  s.WriteU16(static_cast<uint16_t>(views.size()));
  // g is on the stack only while its sub-views are written. A window's icon reference is written
  // after this function returns, so it is looked up in the window's owner and not in the window
  // itself.
  storeOwners.push_back(&g);
  for (TView* v : views) Put<TView>(s, v);
  storeOwners.pop_back();
  PutSubViewPtr(s, g, g.current);
}

bool LoadGroupForm(TStream& s, TGroup& g) {
  if (!LoadViewForm(s, g)) return false;
  uint16_t count = s.ReadU16();
  if (!s.Ok()) return false;
  // Sub-view references count through g's own list and peer references through loaded; the two can
  // agree only when g starts out empty.
  if (count > kMaxStreamSubViews || g.Count() != 0) {
    s.Error(TStreamStatus::stFormatError, count);
    return false;
  }
  LoadFrame frame;
  std::vector<TView*> loaded;
  for (uint16_t i = 0; i < count; ++i) {
    TView* v = Get<TView>(s);
    if (!v) {
      // Type 0 gives nullptr with a good status, but a group cannot hold a null view, so it
      // becomes an error here.
      if (s.Ok()) s.Error(TStreamStatus::stFormatError);
      return false;
    }
    g.InsertBefore(v, nullptr);
    loaded.push_back(v);
  }
  TView* cur = GetSubViewPtr(s, g);
  const bool resolved = ResolveFixups(s, frame.Fixups(), loaded);
  // Needed even when resolving failed, because setters that ran before the bad index may already
  // have linked some icons.
  DropOneSidedIcons(loaded);
  if (!resolved) return false;
  // Done last, when the peer links are in place. A stored current view that is not selectable is
  // ignored without an error.
  if (cur && (cur->options & ofSelectable)) g.SetCurrent(cur, TSelectMode::normalSelect);
  return true;
}

void StoreWindowForm(TStream& s, const TWindow& w) {
  StoreGroupForm(s, w);
  s.WriteU8(w.flags);
  WritePoint(s, w.zoomRect.a);
  WritePoint(s, w.zoomRect.b);
  s.WriteI16(static_cast<int16_t>(w.number));
  s.WriteI16(static_cast<int16_t>(w.palette));
  PutSubViewPtr(s, w, w.frame);
  PutPeerViewPtr(s, w.icon);
  s.WriteString(w.title);
}

bool LoadWindowForm(TStream& s, TWindow& w) {
  // The constructor's frame must go before LoadGroupForm, which accepts only an empty group. The
  // loaded frame is one of the sub-views and is found by its index below.
  if (w.frame) {
    w.Destroy(w.frame);
    w.frame = nullptr;
  }
  if (!LoadGroupForm(s, w)) return false;
  w.flags = s.ReadU8();
  w.zoomRect.a = ReadPoint(s);
  w.zoomRect.b = ReadPoint(s);
  w.number = s.ReadI16();
  w.palette = s.ReadI16();
  if (w.number < 0 || w.number > 9 || w.palette < 0 || w.palette > 2) {
    s.Error(TStreamStatus::stFormatError);
    return false;
  }
  GetSubViewPtrAs(s, w, w.frame);
  // The window's code relies on its frame.
  if (s.Ok() && !w.frame) s.Error(TStreamStatus::stFormatError);
  TWindow* self = &w;
  // LoadGroupForm has closed the window's own load frame by now, so this reference joins those of
  // the group that holds the window. The setter runs once that group's views are all read, and w
  // must still exist then. It refuses the window itself and views that are not windows.
  GetPeerViewPtr(s, [self](TView* v) {
    auto* icon = dynamic_cast<TWindow*>(v);
    if (v && (!icon || icon == self)) return false;
    self->icon = icon;
    return true;
  });
  w.title = s.ReadString();
  return s.Ok();
}

void PutSubViewPtr(TStream& s, const TGroup& owner, const TView* v) {
  // No view is -1 here and 0 on the stream; the third view has index 2 and is written as 3.
  int index = v ? owner.IndexOf(v) : -1;
  s.WriteU16(static_cast<uint16_t>(index + 1));
}

TView* GetSubViewPtr(TStream& s, TGroup& owner) {
  uint16_t index = s.ReadU16();
  if (!s.Ok() || index == 0) return nullptr;
  if (index > owner.Count()) {
    s.Error(TStreamStatus::stFormatError, index);
    return nullptr;
  }
  return owner.At(index - 1);
}

void PutPeerViewPtr(TStream& s, const TView* v) {
  int index = -1;
  // Only a view in the group being written can be named by an index; for others 0 is written, and
  // they load as no peer.
  if (v && !storeOwners.empty() && v->owner == storeOwners.back())
    index = storeOwners.back()->IndexOf(v);
  s.WriteU16(static_cast<uint16_t>(index + 1));
}

void GetPeerViewPtr(TStream& s, std::function<bool(TView*)> setter) {
  uint16_t index = s.ReadU16();
  if (!s.Ok()) return;
  if (index == 0) {
    // Zero needs no sibling, so the setter runs at once and its result is not used.
    setter(nullptr);
    return;
  }
  // Outside any group or scope a peer cannot be found; the reference stays empty.
  if (loadFrames.empty()) return;
  loadFrames.back().push_back({index, std::move(setter)});
}

TPeerStoreScope::TPeerStoreScope(const TGroup* owner) {
  storeOwners.push_back(owner);
}
TPeerStoreScope::~TPeerStoreScope() {
  // Takes off the top entry, so scopes must end in the reverse order of their start.
  storeOwners.pop_back();
}

TPeerLoadScope::TPeerLoadScope() {
  loadFrames.emplace_back();
}
TPeerLoadScope::~TPeerLoadScope() {
  if (!loadFrames.empty()) loadFrames.pop_back();
}

bool TPeerLoadScope::Resolve(TStream& s, const std::vector<TView*>& views) {
  // Works once per scope and on the innermost frame, so it must be called while no later scope is
  // open. A second call returns false and leaves the stream status alone.
  if (done_ || loadFrames.empty()) return false;
  done_ = true;
  bool ok = ResolveFixups(s, loadFrames.back(), views);
  // ResolveFixups empties the list only on success; this covers the failed case.
  loadFrames.back().clear();
  DropOneSidedIcons(views);
  return ok;
}

void SetDeskTopStreamHeader(const std::string& header) {
  deskTopHeader = header;
}

// The results are ignored. If the program has taken over a number for its own class, say 31, a
// later call finds it occupied and the program's record stays.
void RegisterViewStreamTypes() {
  RegisterType<TView, TView>(streamtype::kView, "TView", LoadPlainView, StorePlainView);
  RegisterType<TFrame, TView>(streamtype::kFrame, "TFrame", LoadFrameView, StoreFrameView);
  RegisterType<TScrollBar, TView>(streamtype::kScrollBar, "TScrollBar", LoadScrollBar,
                                  StoreScrollBar);
  RegisterType<TGroup, TView>(streamtype::kGroup, "TGroup", LoadGroup, StoreGroup);
  RegisterType<TWindow, TView>(streamtype::kWindow, "TWindow", LoadWindow, StoreWindow);
  RegisterType<TBackground, TView>(streamtype::kBackground, "TBackground", LoadBackground,
                                   StoreBackground);
  RegisterType<TDeskTop, TView>(streamtype::kDeskTop, "TDeskTop", LoadDeskTop, StoreDeskTop);
}

}  // namespace quill
