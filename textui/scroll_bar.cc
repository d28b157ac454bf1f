/*
 * Maps a value range onto a strip of cells and back, and turns mouse, wheel and key input into
 * value changes. Arrow and page input becomes a part code, which ScrollStep turns into a signed
 * step. Changes end in SetParams, which clamps, stores, redraws and then announces a new value
 * through ScrollDraw. GetPos gives the thumb cell for both drawing and hit testing, so the two
 * agree.
 */
#include "textui/scroll_bar.h"

#include <algorithm>
#include <cstring>

#include "textui/group.h"

namespace quill {

namespace {
constexpr char kVChars[5] = {'\x1E', '\x1F', '\xB1', '\xFE', '\xB2'};
constexpr char kHChars[5] = {'\x11', '\x10', '\xB1', '\xFE', '\xB2'};
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  eventMask |= evMouseWheel;
  if (Vertical()) {
    growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    std::memcpy(chars, kVChars, 5);
  } else {
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    std::memcpy(chars, kHChars, 5);
  }
}

const TPalette* TScrollBar::GetPalette() const {
  // page area, arrows, thumb
  static const TPalette p("\x04\x05\x05", 3);
  return &p;
}

void TScrollBar::Draw() {
  DrawPos(GetPos());
}

int TScrollBar::GetSize() const {
  return std::max(3, Vertical() ? size.y : size.x);
}

// Scales the value to a cell between the arrows, adding half the range to round to the nearest.
// With size 10, range 0 to 100 and value 50 this is (50 * 7 + 50) / 100 + 1 = 5; value 100 gives
// 8, the last cell before the arrow.
int TScrollBar::GetPos() const {
  const long long r = static_cast<long long>(maxVal) - minVal;
  if (r <= 0) return 1;
  const long long num = (static_cast<long long>(value) - minVal) * (GetSize() - 3) + (r >> 1);
  return static_cast<int>(num / r) + 1;
}

void TScrollBar::DrawPos(int pos) {
  TDrawBuffer b;
  int s = GetSize() - 1;
  uint8_t page = MapColor(1), arrow = MapColor(2), thumb = MapColor(3);
  b.MoveChar(0, chars[0], arrow, 1);
  if (maxVal == minVal) {
    b.MoveChar(1, chars[4], page, s - 1);
  } else {
    b.MoveChar(1, chars[2], page, s - 1);
    b.MoveChar(pos, chars[3], thumb, 1);
  }
  b.MoveChar(s, chars[1], arrow, 1);
  WriteBuf(0, 0, size.x, size.y, b);
}

void TScrollBar::ScrollDraw() {
  Message(owner, evBroadcast, cmScrollBarChanged, this);
}

// Bit 1 of the part selects page or arrow step, bit 0 the direction: sbPageLeft (2) gives -pgStep,
// sbDownArrow (5) gives +arStep. The vertical codes are the horizontal ones plus 4, which leaves
// both bits alone.
int TScrollBar::ScrollStep(int part) {
  int step = (part & 2) ? pgStep : arStep;
  return (part & 1) ? step : -step;
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
  // Raising the maximum first keeps the bounds in order, which std::clamp requires.
  aMax = std::max(aMax, aMin);
  aValue = std::clamp(aValue, aMin, aMax);
  int oldValue = value;
  bool redraw = oldValue != aValue || minVal != aMin || maxVal != aMax;
  value = aValue;
  minVal = aMin;
  maxVal = aMax;
  pgStep = aPgStep;
  arStep = aArStep;
  // The fields are stored by now, so a receiver of the broadcast reads the new state. A new range
  // alone redraws without a broadcast, unless it clamps the value.
  if (redraw) DrawView();
  if (oldValue != aValue) ScrollDraw();
}

int TScrollBar::GetPartCode(TPoint mouse) const {
  TRect extent = GetExtent();
  extent.Grow(1, 1);
  if (!extent.Contains(mouse)) return -1;
  int mark = Vertical() ? mouse.y : mouse.x;
  int p = GetPos(), s = GetSize() - 1;
  int part;
  if (mark == p && maxVal != minVal)
    part = sbIndicator;
  else {
    if (mark < 1)
      part = sbLeftArrow;
    else if (mark < p)
      part = sbPageLeft;
    else if (mark < s)
      part = sbPageRight;
    else
      part = sbRightArrow;
    if (Vertical()) part += 4;
  }
  return part;
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      Message(owner, evBroadcast, cmScrollBarClicked, this);
      TPoint mouse = MakeLocal(event.mouse.where);
      int clickPart = GetPartCode(mouse);
      if (clickPart < 0) break;
      if (clickPart != sbIndicator) {
        do {
          mouse = MakeLocal(event.mouse.where);
          // The part is found again on each repeat, so paging stops once the thumb reaches the
          // mouse.
          if (GetPartCode(mouse) == clickPart) SetValue(value + ScrollStep(clickPart));
        } while (MouseEvent(event, evMouseAuto));
      } else {
        TRect extent = GetExtent();
        extent.Grow(1, 1);
        int p = GetPos(), s = GetSize() - 1;
        bool tracking = true;
        do {
          mouse = MakeLocal(event.mouse.where);
          tracking = extent.Contains(mouse);
          int i;
          if (tracking)
            i = std::clamp(Vertical() ? mouse.y : mouse.x, 1, std::max(1, s - 1));
          else
            i = GetPos();
          if (i != p) {
            // Only the drawn thumb moves during the drag; the value is set after the release.
            DrawPos(i);
            p = i;
          }
        } while (MouseEvent(event, evMouseMove));
        // Inverse of GetPos: for size 10, s becomes 7, and cell 5 in range 0 to 100 gives (4 * 100
        // + 3) / 7 = 57. The s > 2 test prevents a division by zero.
        if (tracking && s > 2) {
          s -= 2;
          SetValue(static_cast<int>(
              ((p - 1) * (static_cast<long long>(maxVal) - minVal) + (s >> 1)) / s + minVal));
        } else {
          DrawView();
        }
      }
      ClearEvent(event);
      break;
    }
    case evMouseWheel: {
      int step = std::max(1, arStep) * 3;
      SetValue(value + (event.mouse.wheel == mwUp ? -step : step));
      ClearEvent(event);
      break;
    }
    case evKeyDown: {
      if (!(state & sfVisible)) break;
      // sbIndicator means here that i already holds the target, as for Home and End.
      int clickPart = sbIndicator;
      int i = value;
      TKeyCode k = event.keyDown.keyCode;
      if (!Vertical()) {
        switch (k) {
          case kbLeft: clickPart = sbLeftArrow; break;
          case kbRight: clickPart = sbRightArrow; break;
          case kbCtrlLeft: clickPart = sbPageLeft; break;
          case kbCtrlRight: clickPart = sbPageRight; break;
          case kbHome: i = minVal; break;
          case kbEnd: i = maxVal; break;
          default: return;
        }
      } else {
        switch (k) {
          case kbUp: clickPart = sbUpArrow; break;
          case kbDown: clickPart = sbDownArrow; break;
          case kbPgUp: clickPart = sbPageUp; break;
          case kbPgDn: clickPart = sbPageDown; break;
          case kbCtrlPgUp: i = minVal; break;
          case kbCtrlPgDn: i = maxVal; break;
          default: return;
        }
      }
      ClearEvent(event);
      if (clickPart != sbIndicator) i = value + ScrollStep(clickPart);
      SetValue(i);
      break;
    }
    default: break;
  }
}

}  // namespace quill
