/*
 * Keeps delta, the scroll offset, in step with up to two optional scroll bars. ScrollTo, SetLimit
 * and ChangeBounds clamp delta and push it to the bars; a bar's own change comes back as a
 * broadcast and is copied into delta. The updating_ flag keeps the two directions apart.
 */
#include "textui/scroller.h"

#include <algorithm>

#include "textui/scroll_bar.h"

namespace quill {
namespace {

const TPalette kScrollerPalette("\x06\x07", 2);

}  // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
  options |= ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
}

const TPalette* TScroller::GetPalette() const {
  return &kScrollerPalette;
}

void TScroller::CheckDelta() {
  // With limit 100 and size 20 the offset ends at 80; content smaller than the view pins it to 0.
  delta.x = std::clamp(delta.x, 0, std::max(0, limit.x - size.x));
  delta.y = std::clamp(delta.y, 0, std::max(0, limit.y - size.y));
}

void TScroller::UpdateBars() {
  // SetParams broadcasts a changed value. Without the flag, the horizontal bar's broadcast would
  // make HandleEvent read the vertical bar's old value into delta.y before that bar is updated,
  // losing half of a diagonal scroll.
  updating_ = true;
  if (hScrollBar)
    hScrollBar->SetParams(delta.x, 0, std::max(0, limit.x - size.x), std::max(1, size.x - 1), 1);
  if (vScrollBar)
    vScrollBar->SetParams(delta.y, 0, std::max(0, limit.y - size.y), std::max(1, size.y - 1), 1);
  updating_ = false;
}

void TScroller::ScrollDraw() {
  DrawView();
}

void TScroller::ScrollTo(int x, int y) {
  TPoint old = delta;
  delta = {x, y};
  CheckDelta();
  UpdateBars();
  if (!(old == delta)) ScrollDraw();
}

void TScroller::SetLimit(int x, int y) {
  limit = {std::max(0, x), std::max(0, y)};
  CheckDelta();
  UpdateBars();
  ScrollDraw();
}

void TScroller::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  CheckDelta();
  UpdateBars();
}

void TScroller::SetState(uint16_t aState, bool enable) {
  // The base call comes first so that GetState below sees the new flags.
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfSelected)) {
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
      if (!bar) continue;
      if (GetState(sfActive | sfSelected))
        bar->Show();
      else
        bar->Hide();
    }
  }
}

void TScroller::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && !updating_ &&
      (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
    TPoint old = delta;
    if (hScrollBar) delta.x = hScrollBar->value;
    if (vScrollBar) delta.y = vScrollBar->value;
    CheckDelta();
    if (!(old == delta)) ScrollDraw();
  } else if (event.what == evMouseWheel) {
    ScrollTo(delta.x, delta.y + (event.mouse.wheel == mwUp ? -3 : 3));
    ClearEvent(event);
  }
}

}  // namespace quill
