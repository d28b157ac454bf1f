/*
 * Draws a window's border and turns mouse presses on it into commands or drags. Draw chooses
 * colours and line style from the active and dragging state bits, builds each kind of row in one
 * buffer and writes it out, and SetState repaints when either bit is set or cleared. HandleEvent
 * acts on the owning window, so a frame whose owner is no TWindow gets a bare border and no mouse
 * actions of its own. The columns where Draw puts the icons and those HandleEvent tests have to
 * stay in step.
 */
#include "textui/frame.h"

#include <algorithm>

#include "textui/window.h"

namespace quill {

const char* TFrame::closeIcon = "[~\xFE~]";
const char* TFrame::closeIconPressed = "[~\x0F~]";
const char* TFrame::zoomIcon = "[~\x18~]";
const char* TFrame::unZoomIcon = "[~\x12~]";
const char* TFrame::dragIcon = "~\xC4\xD9~";

namespace {
// Box characters: corners tl, tr, bl, br, then horizontal and vertical.
constexpr char kSingle[] = "\xDA\xBF\xC0\xD9\xC4\xB3";
// Same order as kSingle, because FrameLine uses the same positions for whichever set it picks.
constexpr char kDouble[] = "\xC9\xBB\xC8\xBC\xCD\xBA";
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evBroadcast;
}

// Draw refers to these entries by the numbers 1 to 5, so changing their order means changing the
// colour words there.
const TPalette* TFrame::GetPalette() const {
  // passive frame, passive title, active frame, active title, icons
  static const TPalette p("\x01\x01\x02\x02\x03", 5);
  return &p;
}

void TFrame::FrameLine(TDrawBuffer& b, int y, uint8_t frameAttr) {
  // A window being dragged gets single lines even while it is active.
  bool active = (state & sfActive) && !(state & sfDragging);
  const char* c = active ? kDouble : kSingle;
  int w = size.x;
  char left, right, fill;
  if (y == 0) {
    left = c[0], right = c[1], fill = c[4];
  } else if (y == size.y - 1) {
    left = c[2], right = c[3], fill = c[4];
  } else {
    left = c[5], right = c[5], fill = ' ';
  }
  b.MoveChar(0, fill, frameAttr, w);
  b.PutChar(0, left);
  // At width 1 the left character stays; without the test the right one would overwrite it.
  if (w > 1) b.PutChar(w - 1, right);
}

void TFrame::Draw() {
  uint16_t cFrame, cTitle;
  // Dragging is tested first because an active window can be dragged too. In cFrame the low byte
  // is the border colour and the high byte the icon colour: 0x0503 means entry 3 for the lines and
  // entry 5 for the marked part of an icon.
  if (state & sfDragging) {
    cFrame = 0x0505;
    cTitle = 0x0005;
  } else if (state & sfActive) {
    cFrame = 0x0503;
    cTitle = 0x0004;
  } else {
    cFrame = 0x0101;
    cTitle = 0x0002;
  }
  cFrame = GetColor(cFrame);
  cTitle = GetColor(cTitle);
  uint8_t frameAttr = static_cast<uint8_t>(cFrame & 0xFF);
  TWindow* w = dynamic_cast<TWindow*>(owner);
  TDrawBuffer b;
  // Top line: frame, title, number and icons.
  FrameLine(b, 0, frameAttr);
  if (w) {
    int width = size.x;
    const bool numbered = w->number != wnNoNumber && w->number < 10;
    // The title and a blank on each side stay clear of the icons (and the number, which is
    // drawn last).
    const int iconRoom = numbered ? 15 : 14;
    std::string t = w->GetTitle(std::max(0, width - iconRoom));
    if (!t.empty() && width > 2) {
      int len = std::min<int>(static_cast<int>(t.size()), std::max(0, width - iconRoom));
      // With width 40 and a number, the title gets at most 25 columns: l is 7, the text fills 7 to
      // 31 and the blanks go to 6 and 32, just short of the number in column 33.
      int l = std::max(1, (width - len) / 2);
      b.PutChar(l - 1, ' ');
      b.MoveStr(l, std::string_view(t).substr(0, len), static_cast<uint8_t>(cTitle & 0xFF));
      if (l + len < width - 1) b.PutChar(l + len, ' ');
    }
    if (numbered) {
      // With a zoom icon the number moves left of it: at width 40 it stands in column 33 and the
      // icon in 35 to 37. Only one digit fits, hence the limit below 10.
      int i = (w->flags & wfZoom) ? 7 : 3;
      if (width - i > 0) b.PutChar(width - i, static_cast<char>('0' + w->number));
    }
    if ((state & sfActive) && !(state & sfDragging)) {
      if ((w->flags & wfClose) && width >= 8)
        b.MoveCStr(2, closePressed_ ? closeIconPressed : closeIcon, cFrame);
      if ((w->flags & wfZoom) && width >= 12)
        b.MoveCStr(width - 5, w->IsZoomed() ? unZoomIcon : zoomIcon, cFrame);
    }
  }
  WriteLine(0, 0, size.x, 1, b);
  if (size.y > 2) {
    FrameLine(b, 1, frameAttr);
    WriteLine(0, 1, size.x, size.y - 2, b);
  }
  if (size.y > 1) {
    FrameLine(b, size.y - 1, frameAttr);
    // The grip covers the last two columns, the same two that HandleEvent accepts for resizing.
    if (w && (state & sfActive) && !(state & sfDragging) && (w->flags & wfGrow) && size.x >= 4)
      b.MoveCStr(size.x - 2, dragIcon, cFrame);
    WriteLine(0, size.y - 1, size.x, 1, b);
  }
}

void TFrame::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfDragging)) DrawView();
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  TWindow* w = dynamic_cast<TWindow*>(owner);
  if (!w || event.what != evMouseDown) return;
  TPoint mouse = MakeLocal(event.mouse.where);
  bool active = (state & sfActive) != 0;
  auto sendCommand = [&](uint16_t command) {
    // The command is queued with the window attached, so it is acted on after this handler has
    // finished with the frame.
    TEvent e = TEvent::Command(command, w);
    PutEvent(e);
  };
  if (mouse.y == 0) {
    if (active && (w->flags & wfClose) && mouse.x >= 2 && mouse.x <= 4) {
      // The window closes when the button is released on the icon; the icon shows when the
      // button is held on it.
      auto onIcon = [&] {
        TPoint p = MakeLocal(event.mouse.where);
        return p.y == 0 && p.x >= 2 && p.x <= 4;
      };
      // MouseEvent refills event while the button is held, and onIcon reads that same event, so
      // each round judges the newest position. The frame is redrawn only when the pointer enters
      // or leaves the icon.
      do {
        if (onIcon() != closePressed_) {
          closePressed_ = !closePressed_;
          DrawView();
        }
      } while (MouseEvent(event, evMouseMove));
      closePressed_ = false;
      bool close = onIcon();
      DrawView();
      ClearEvent(event);
      if (close) sendCommand(cmClose);
      return;
    }
    // A double click zooms from the whole top line, apart from the close icon, which was dealt
    // with above.
    if (active && (w->flags & wfZoom) &&
        ((mouse.x >= size.x - 5 && mouse.x <= size.x - 3) || event.mouse.doubleClick)) {
      sendCommand(cmZoom);
      ClearEvent(event);
      return;
    }
    if (w->flags & wfMove) {
      w->Select();
      TPoint min, max;
      w->SizeLimits(min, max);
      TRect limits = w->owner ? w->owner->GetExtent() : w->GetBounds();
      w->DragView(event, w->dragMode | dmDragMove, limits, min, max);
      ClearEvent(event);
    }
    return;
  }
  // Resizing needs an active window, whereas a move also works on an inactive one, which is
  // selected first.
  if (active && (w->flags & wfGrow) && mouse.x >= size.x - 2 && mouse.y == size.y - 1) {
    TPoint min, max;
    w->SizeLimits(min, max);
    TRect limits = w->owner ? w->owner->GetExtent() : w->GetBounds();
    w->DragView(event, w->dragMode | dmDragGrow, limits, min, max);
    ClearEvent(event);
  }
}

}  // namespace quill
