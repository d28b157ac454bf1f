/*
 * Implements the common behaviour of views: geometry, output, colours, events, focus and the
 * shared command set. Positions are relative to the owner, so clipping, conversions and colour
 * lookup walk up the owner chain. Output ends in WriteRow, which leaves out covered cells and puts
 * the rest into the root group's screen buffer. When a group on the way up is locked, drawing only
 * sets its redrawPending_, so changes made between Lock and Unlock share one repaint.
 */
#include "textui/view.h"

#include <algorithm>
#include <climits>

#include "textui/group.h"

namespace quill {

TCommandSet TView::InitialCommands() {
  TCommandSet s;
  s.EnableAll();
  for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.DisableCmd(c);
  return s;
}

TCommandSet TView::curCommandSet = TView::InitialCommands();
// One bit for each uint16_t value, so a command number cannot be out of range.
std::bitset<65536> TView::withdrawnCommands;
bool TView::commandSetChanged = false;
uint8_t TView::shadowAttr = 0x08;
TPoint TView::shadowSize = {2, 1};
bool TView::dragging = false;

TView::TView(const TRect& bounds) {
  SetBounds(bounds);
}

TView::~TView() {
  // Without this the owner's list would keep a pointer to a destroyed view.
  if (owner) owner->Remove(this);
}

TRect TView::GetBounds() const {
  return TRect(origin, origin + size);
}

// Shifts each owner's extent into this view's coordinates and intersects. A view 20 wide at x = 70
// in an owner 80 wide gets a clip from 0 to 10. Siblings in front are not considered.
TRect TView::GetClipRect() const {
  TRect clip = GetExtent();
  TPoint offset;  // this view's origin in the coordinates of v's owner
  const TView* v = this;
  while (v->owner) {
    offset += v->origin;
    TRect ownerExtent = v->owner->GetExtent();
    ownerExtent.Move(-offset.x, -offset.y);
    clip.Intersect(ownerExtent);
    v = v->owner;
  }
  return clip;
}

void TView::SetBounds(const TRect& bounds) {
  origin = bounds.a;
  size = bounds.b - bounds.a;
}

void TView::ChangeBounds(const TRect& bounds) {
  SetBounds(bounds);
  DrawView();
}

// delta is the change in the owner's size, and owner->size must already be the new size. Edges
// without a grow flag keep their place.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
  bounds = GetBounds();
  if (!owner) return;
  auto grow = [this](int& i, int s, int d) {
    if (growMode & gfGrowRel) {
      // s - d is the owner's old size, and adding half of it rounds to the nearest cell. When the
      // owner grows from 80 to 100, an edge at 40 becomes (4000 + 40) / 80 = 50. An old size of 0
      // would divide by zero, so the edge then stays.
      if (s != d) i = (i * s + ((s - d) >> 1)) / (s - d);
    } else {
      i += d;
    }
  };
  int s = owner->size.x, d = delta.x;
  if (growMode & gfGrowLoX) grow(bounds.a.x, s, d);
  if (growMode & gfGrowHiX) grow(bounds.b.x, s, d);
  s = owner->size.y;
  d = delta.y;
  if (growMode & gfGrowLoY) grow(bounds.a.y, s, d);
  if (growMode & gfGrowHiY) grow(bounds.b.y, s, d);
  TPoint minLim, maxLim;
  SizeLimits(minLim, maxLim);
  // std::clamp needs its lower limit not to exceed the upper. When the owner is smaller than the
  // view's minimum, std::max lets the minimum win.
  bounds.b.x =
      bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
  bounds.b.y =
      bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  if (owner)
    max = owner->size;
  else
    max = {INT_MAX, INT_MAX};
}

// The caller's bounds are corrected in place: the size is brought within SizeLimits while the top
// left corner stays. Nothing is drawn when the result equals the present bounds.
void TView::Locate(TRect& bounds) {
  TPoint minLim, maxLim;
  SizeLimits(minLim, maxLim);
  bounds.b.x =
      bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
  bounds.b.y =
      bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
  if (bounds == GetBounds()) return;
  if (!owner || !GetState(sfVisible)) {
    ChangeBounds(bounds);
    return;
  }
  // Redraw the owner once: the old place, the new place and the shadows.
  owner->Lock();
  ChangeBounds(bounds);
  // Set explicitly, because Exposed returns before marking the owner when the new size is empty,
  // and the old place must be repainted all the same.
  owner->redrawPending_ = true;
  owner->Unlock();
}

void TView::MoveTo(int x, int y) {
  TRect r(x, y, x + size.x, y + size.y);
  Locate(r);
}

void TView::GrowTo(int x, int y) {
  TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
  Locate(r);
}

TPoint TView::MakeGlobal(TPoint p) const {
  for (const TView* v = this; v; v = v->owner) p += v->origin;
  return p;
}

TPoint TView::MakeLocal(TPoint p) const {
  for (const TView* v = this; v; v = v->owner) p -= v->origin;
  return p;
}

bool TView::MouseInView(TPoint globalPoint) const {
  return GetExtent().Contains(MakeLocal(globalPoint));
}

void TView::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', MapColor(1), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

void TView::DrawView() {
  if (Exposed()) Draw();
}

// Asking has a side effect: a locked owner gets redrawPending_ set, so that the drawing skipped
// now is made up for later. A true result does not promise visible cells, since overlap and
// clipping are left to WriteRow.
bool TView::Exposed() const {
  if (size.x <= 0 || size.y <= 0) return false;
  const TView* v = this;
  while (true) {
    if (!(v->state & sfVisible)) return false;
    if (!v->owner) break;
    if (v->owner->lockFlag_ > 0) {
      v->owner->redrawPending_ = true;
      return false;
    }
    v = v->owner;
  }
  const TGroup* root = dynamic_cast<const TGroup*>(v);
  return root && root->buffer;
}

namespace {
enum : uint8_t { kShown = 0, kHidden = 1, kShadowed = 2 };

// from and to share the coordinates of segStart, and to is exclusive: with segStart 10 and four
// cells, the range 12 to 20 marks entries 2 and 3. Hidden replaces shadowed but not the reverse,
// so the order of the calls does not matter.
void MarkRange(std::vector<uint8_t>& mask, int segStart, int from, int to, uint8_t how) {
  int n = static_cast<int>(mask.size());
  int lo = std::max(from - segStart, 0), hi = std::min(to - segStart, n);
  for (int i = lo; i < hi; ++i) {
    if (how == kHidden)
      mask[i] = kHidden;
    else if (mask[i] == kShown)
      mask[i] = kShadowed;
  }
}
}  // namespace

// Writes one row, clipped to every owner and hidden where a sibling in front covers it;
// cells under a front sibling's shadow get the shadow attribute.
void TView::WriteRow(int x, int y, int count, const TCell* cells) {
  if (y < 0 || y >= size.y) return;
  int left = std::max(x, 0), right = std::min(x + count, size.x);
  if (left >= right) return;
  // Skips the cells left of the view: with x = -3 writing starts at cells[3].
  cells += left - x;
  // Static so that its memory is reused from row to row; drawing must therefore stay on one
  // thread.
  static std::vector<uint8_t> mask;
  mask.assign(static_cast<size_t>(right - left), kShown);
  int gx = left, gy = y;
  const TView* v = this;
  // Each round moves the row into the coordinates of the next owner p and marks what p's edges and
  // its views in front of v take away.
  while (true) {
    if (!(v->state & sfVisible)) return;
    TGroup* p = v->owner;
    if (!p) break;
    if (p->lockFlag_ > 0) {
      p->redrawPending_ = true;
      return;
    }
    gx += v->origin.x;
    gy += v->origin.y;
    if (gy < 0 || gy >= p->size.y) return;
    // Half of INT_MIN and INT_MAX leaves room for MarkRange to subtract the segment start without
    // overflow.
    MarkRange(mask, gx, INT_MIN / 2, 0, kHidden);
    MarkRange(mask, gx, p->size.x, INT_MAX / 2, kHidden);
    for (TView* s : p->views_) {
      // The list runs from front to back, so the views after v lie behind it and cannot cover it.
      if (s == v) break;
      if (!(s->state & sfVisible)) continue;
      TRect r = s->GetBounds();
      // A sibling that ends left of the row can still matter through its shadow, which reaches
      // past its right edge.
      if (r.b.x <= gx && !(s->state & sfShadow)) continue;
      if (gy >= r.a.y && gy < r.b.y) MarkRange(mask, gx, r.a.x, r.b.x, kHidden);
      if (s->state & sfShadow) {
        // The shadow is an L of two strips. For a view in columns 10 to 19 and rows 5 to 7 with
        // shadow size 2 by 1, the right strip is columns 20 and 21 in rows 6 to 8, and the lower
        // strip is columns 12 to 19 in row 8.
        if (gy >= r.a.y + shadowSize.y && gy < r.b.y + shadowSize.y)
          MarkRange(mask, gx, r.b.x, r.b.x + shadowSize.x, kShadowed);
        if (gy >= r.b.y && gy < r.b.y + shadowSize.y)
          MarkRange(mask, gx, r.a.x + shadowSize.x, r.b.x, kShadowed);
      }
    }
    v = p;
  }
  const TGroup* root = dynamic_cast<const TGroup*>(v);
  if (!root || !root->buffer) return;
  TScreenBuffer& screen = *root->buffer;
  gx += v->origin.x;
  gy += v->origin.y;
  for (size_t i = 0; i < mask.size(); ++i) {
    int sx = gx + static_cast<int>(i);
    if (mask[i] == kHidden || !screen.Contains(sx, gy)) continue;
    TCell c = cells[i];
    // Only the attribute changes; the character stays readable under the shadow.
    if (mask[i] == kShadowed) c.attr = shadowAttr;
    screen.At(sx, gy) = c;
  }
  root->dirty_ = true;
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* cells) {
  // cells holds h rows of w cells each, one after the other.
  for (int r = 0; r < h; ++r) WriteRow(x, y + r, w, cells + static_cast<size_t>(r) * w);
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& b) {
  w = std::min(w, TDrawBuffer::kMaxWidth);
  // The same buffer line is repeated on each of the h rows.
  for (int r = 0; r < h; ++r) WriteRow(x, y + r, w, b.Data());
}

void TView::WriteChar(int x, int y, char c, uint8_t color, int count) {
  if (count <= 0) return;
  TDrawBuffer b;
  count = std::min(count, TDrawBuffer::kMaxWidth);
  b.MoveChar(0, c, MapColor(color), count);
  WriteRow(x, y, count, b.Data());
}

void TView::WriteStr(int x, int y, std::string_view s, uint8_t color) {
  if (s.empty()) return;
  TDrawBuffer b;
  int n = b.MoveStr(0, s, MapColor(color));
  WriteRow(x, y, std::min(n, TDrawBuffer::kMaxWidth), b.Data());
}

// Each palette entry found is the index into the next owner's palette that is not empty, and the
// value left at the root is the screen attribute. Indices count from 1, so index 3 reads entry 2.
// A palette may itself yield 0, hence the second test inside the loop.
uint8_t TView::MapColor(uint8_t index) const {
  if (index == 0) return kErrorAttr;
  for (const TView* v = this; v; v = v->owner) {
    const TPalette* p = v->GetPalette();
    if (p && !p->empty()) {
      if (index == 0 || index > p->size()) return kErrorAttr;
      index = static_cast<uint8_t>((*p)[index - 1]);
    }
  }
  return index;
}

// Maps two indices packed into one word: 0x0201 gives the attribute of index 1 in the low byte and
// that of index 2 in the high byte. A high byte of 0 means no second colour and stays 0.
uint16_t TView::GetColor(uint16_t color) const {
  uint16_t lo = MapColor(static_cast<uint8_t>(color & 0xFF));
  uint16_t hi = (color >> 8) ? MapColor(static_cast<uint8_t>(color >> 8)) : 0;
  return static_cast<uint16_t>(hi << 8 | lo);
}

void TView::SetCursor(int x, int y) {
  cursor = {x, y};
}

void TView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown) {
    if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
      // The click that focuses a view is normally used up by that. It goes on to the derived class
      // only when focusing worked and ofFirstClick is set.
      if (!Focus() || !(options & ofFirstClick)) ClearEvent(event);
    }
  }
}

void TView::GetEvent(TEvent& event) {
  if (owner)
    owner->GetEvent(event);
  else
    event = TEvent{};
}

void TView::PutEvent(const TEvent& event) {
  if (owner) owner->PutEvent(event);
}

void TView::ClearEvent(TEvent& event) {
  event.what = evNothing;
  // Leaves the handling view in the event, which is how Message can tell its caller who answered.
  event.message.infoPtr = this;
}

// Events other than key presses that arrive while waiting are dropped.
void TView::KeyEvent(TEvent& event) {
  do {
    GetEvent(event);
    if (event.what != evKeyDown && ScriptedInputEnded()) {
      // Nobody will type any more: behave as if the user pressed Esc.
      event = TEvent::Key(kbEsc);
      return;
    }
  } while (event.what != evKeyDown);
}

// Waits for an event in mask or for the button's release, and returns false on release, so it can
// serve as the condition of a drag loop.
bool TView::MouseEvent(TEvent& event, uint16_t mask) {
  do {
    GetEvent(event);
    if (!(event.what & (mask | evMouseUp)) && ScriptedInputEnded()) {
      // No release can come once scripted input is over, so one is made up to end the caller's
      // loop.
      event.what = evMouseUp;
      return false;
    }
  } while (!(event.what & (mask | evMouseUp)));
  return event.what != evMouseUp;
}

uint16_t TView::GetHelpCtx() {
  if (state & sfDragging) return hcDragging;
  return helpCtx;
}

void TView::EndModal(uint16_t command) {
  TView* p = TopView();
  // The test against this stops endless recursion: when this view is itself the top one, nothing
  // happens here, and a modal class has to override the method.
  if (p && p != this) p->EndModal(command);
}

TView* TView::TopView() {
  if (TGroup::theTopView) return TGroup::theTopView;
  TView* p = this;
  while (p && !(p->state & sfModal)) p = p->owner;
  return p;
}

void TView::SetState(uint16_t aState, bool enable) {
  if (enable)
    state |= aState;
  else
    state &= static_cast<uint16_t>(~aState);
  if (!owner) return;
  // Matches exactly one flag. A combination such as sfVisible | sfFocused changes the bits but
  // triggers none of the redraws or messages below.
  switch (aState) {
    case sfVisible:
      if (enable) {
        // The shadow lies outside the view's own bounds, so the owner has to paint it.
        if (state & sfShadow)
          DrawUnderView();
        else
          DrawView();
      } else {
        DrawUnderView();
      }
      // Showing or hiding a selectable view can change which view should be current.
      if (options & ofSelectable) owner->ResetCurrent();
      break;
    case sfShadow: DrawUnderView(); break;
    case sfFocused:
      Message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
      break;
    default: break;
  }
}

void TView::DrawUnderView() {
  if (owner) owner->DrawView();
}

void TView::Select() {
  if (!(options & ofSelectable)) return;
  if (options & ofTopSelect) MakeFirst();
  if (owner && owner->current != this) owner->SetCurrent(this, TSelectMode::normalSelect);
}

void TView::Show() {
  if (!(state & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (state & sfVisible) SetState(sfVisible, false);
}

bool TView::Focus() {
  if (state & (sfSelected | sfModal)) return true;
  if (!owner) return true;
  // Focus is gained from the outermost owner inward. The owner's current view may then veto
  // through Valid, in which case this view is not selected although its owners may already have
  // the focus.
  if (!owner->Focus()) return false;
  TView* cur = owner->current;
  if (cur && (cur->options & ofValidate) && !cur->Valid(cmReleasedFocus)) return false;
  Select();
  return true;
}

void TView::MakeFirst() {
  PutInFrontOf(owner ? owner->First() : nullptr);
}

// The list runs from front to back, and a null target moves the view to the very back. Targets in
// another group are ignored.
void TView::PutInFrontOf(TView* target) {
  if (!owner || target == this || (target && target->owner != owner)) return;
  std::vector<TView*>& list = owner->views_;
  int from = owner->IndexOf(this);
  int to = target ? owner->IndexOf(target) : static_cast<int>(list.size());
  if (to == from + 1) {
    // Already directly in front of target; a top-select view still wants the focus.
    if (options & ofSelectable) owner->ResetCurrent();
    return;
  }
  owner->Lock();
  list.erase(list.begin() + from);
  // Taking the view out shifts later entries down by one. In A B C D, moving B in front of D has
  // from = 1 and to = 3; after the erase D is at 2, so B goes in there.
  if (to > from) --to;
  list.insert(list.begin() + to, this);
  if (options & ofSelectable) owner->ResetCurrent();
  if (state & sfVisible) owner->redrawPending_ = true;
  owner->Unlock();
}

// Next goes towards the back of the group and Prev towards the front; neither wraps around.
TView* TView::Next() const {
  if (!owner) return nullptr;
  int i = owner->IndexOf(this);
  return i + 1 < owner->Count() ? owner->At(i + 1) : nullptr;
}

TView* TView::Prev() const {
  if (!owner) return nullptr;
  int i = owner->IndexOf(this);
  return i > 0 ? owner->At(i - 1) : nullptr;
}

void TView::EnableCommand(uint16_t command) {
  if (!curCommandSet.Has(command)) commandSetChanged = true;
  curCommandSet.EnableCmd(command);
}

void TView::DisableCommand(uint16_t command) {
  // Commands above 255 do not raise the flag here, even when Has reports them enabled.
  if (curCommandSet.Has(command) && command <= 255) commandSetChanged = true;
  curCommandSet.DisableCmd(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
  // Comparing with a copy keeps the flag down when the call changes nothing.
  TCommandSet before = curCommandSet;
  curCommandSet.EnableCmd(commands);
  if (!(before == curCommandSet)) commandSetChanged = true;
}

void TView::DisableCommands(const TCommandSet& commands) {
  TCommandSet before = curCommandSet;
  curCommandSet.DisableCmd(commands);
  if (!(before == curCommandSet)) commandSetChanged = true;
}

void TView::SetCommandWithdrawn(uint16_t command, bool withdrawn) {
  if (withdrawnCommands.test(command) == withdrawn) return;
  withdrawnCommands.set(command, withdrawn);
  commandSetChanged = true;
}

void TView::SetCommands(const TCommandSet& commands) {
  if (!(curCommandSet == commands)) commandSetChanged = true;
  curCommandSet = commands;
}

// Delivers the event directly, before returning. The result is null when nobody cleared the event;
// otherwise it is infoPtr, which ClearEvent sets to the view that handled it.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
  if (!receiver) return nullptr;
  TEvent e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = infoPtr;
  receiver->HandleEvent(e);
  return e.what == evNothing ? e.message.infoPtr : nullptr;
}

}  // namespace quill
