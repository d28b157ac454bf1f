// Moving and resizing a view with the mouse or the keyboard.
#include <algorithm>

#include "textui/group.h"
#include "textui/view.h"

namespace quill {

namespace {

// Limits the size before the position, because the position bounds below are computed from the
// final width and height. Locate then applies the view's own size limits.
void MoveGrow(TView* v, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
              uint8_t mode) {
  // The inner max keeps the range valid when maxSize is below minSize: std::clamp is undefined for
  // a reversed range, and here the minimum wins.
  s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
  s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
  // Keeps at least one column inside the limits: with limits 0..80 and width 20, p.x stays within
  // -19..79.
  p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
  p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
  if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
  if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
  // Runs after the low limit, so the right edge wins for a view wider than the limits: width 90 in
  // 0..80 gives p.x = -10.
  if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
  if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
  TRect r(p.x, p.y, p.x + s.x, p.y + s.y);
  v->Locate(r);
}

}  // namespace

void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
  dragging = true;
  SetState(sfDragging, true);
  if (event.what == evMouseDown) {
    if (mode & dmDragMove) {
      // Keeps the grabbed cell under the mouse: origin 10 pressed at 12 gives -2, so a mouse at 30
      // puts the origin at 28.
      TPoint offset = origin - event.mouse.where;
      do {
        MoveGrow(this, event.mouse.where + offset, size, limits, minSize, maxSize, mode);
      } while (MouseEvent(event, evMouseMove));
      // The loop ends on the release, whose position still has to be applied.
      MoveGrow(this, event.mouse.where + offset, size, limits, minSize, maxSize, mode);
    } else {
      TPoint offset = size - event.mouse.where;
      do {
        MoveGrow(this, origin, event.mouse.where + offset, limits, minSize, maxSize, mode);
      } while (MouseEvent(event, evMouseMove));
      MoveGrow(this, origin, event.mouse.where + offset, limits, minSize, maxSize, mode);
    }
  } else {
    TRect saveBounds = GetBounds();
    while (true) {
      // Read afresh for each key, so steps cut off by the limits do not add up.
      TPoint p = origin, s = size;
      KeyEvent(event);
      bool grow = (event.keyDown.controlKeyState & kbShift) && (mode & dmDragGrow);
      if (!(mode & dmDragMove)) grow = (mode & dmDragGrow) != 0;
      TKeyCode k = event.keyDown.keyCode;
      if (k == kbEnter) break;
      if (k == kbEsc) {
        Locate(saveBounds);
        break;
      }
      switch (k) {
        case kbLeft:
          if (grow)
            --s.x;
          else
            --p.x;
          break;
        case kbRight:
          if (grow)
            ++s.x;
          else
            ++p.x;
          break;
        case kbUp:
          if (grow)
            --s.y;
          else
            --p.y;
          break;
        case kbDown:
          if (grow)
            ++s.y;
          else
            ++p.y;
          break;
        case kbCtrlLeft: p.x -= 8; break;
        case kbCtrlRight: p.x += 8; break;
        case kbHome: p.x = limits.a.x; break;
        case kbEnd: p.x = limits.b.x - s.x; break;
        case kbPgUp: p.y = limits.a.y; break;
        case kbPgDn: p.y = limits.b.y - s.y; break;
        default: break;
      }
      MoveGrow(this, p, s, limits, minSize, maxSize, mode);
    }
  }
  SetState(sfDragging, false);
  dragging = false;
}

}  // namespace quill
