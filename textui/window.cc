/*
 * Gives a group the behaviour of a desktop window: frame, title, moving, resizing, zooming and
 * closing. Events go to the group's own handling first, and what is left unhandled may become a
 * drag, a close, a zoom, a focus change or a scroll. The flags decide both which of the resize,
 * close and zoom commands selection enables and which of them the handler obeys. Dragging and
 * zooming take their bounds from SizeLimits, so an override affects both.
 */
#include "textui/window.h"

#include <algorithm>

#include "textui/frame.h"
#include "textui/scroll_bar.h"

namespace quill {

TPoint MinWinSize = {16, 6};

TWindow::TWindow(const TRect& bounds, std::string_view aTitle, int aNumber)
    : TGroup(bounds), zoomRect(GetBounds()), number(aNumber), title(aTitle) {
  state |= sfShadow;
  options |= ofSelectable | ofTopSelect;
  growMode = gfGrowAll | gfGrowRel;
  frame = new TFrame(GetExtent());
  Insert(frame);
}

TWindow::~TWindow() {
  // Leave the owner while still a window, so that deselecting disables the window commands.
  if (owner) owner->Remove(this);
  // Clears the partner's link back to this window, which would otherwise dangle.
  if (icon) icon->icon = nullptr;
}

void TWindow::ReplaceFrame(TFrame* newFrame) {
  if (frame) Destroy(frame);
  frame = newFrame;
  if (frame) InsertBefore(frame, nullptr);
}

// Deletes the window itself once Valid agrees, so it must have been created with new, and callers
// must not touch it afterwards.
void TWindow::Close() {
  if (Valid(cmClose)) delete this;
}

// For "/home/user/doc.txt" and maxSize 14, ".../user/doc.txt" has 16 bytes and is too long, so
// ".../doc.txt" is returned. With maxSize 8 no shortened form fits and the result is "/home/us".
// Lengths count bytes.
std::string TWindow::GetTitle(int maxSize) {
  if (maxSize < 0) maxSize = 0;
  const auto fits = [maxSize](const std::string& t) {
    return static_cast<int>(t.size()) <= maxSize;
  };
  if (fits(title)) return title;
  // A title that names a path loses leading directories first, marked by "...", as the
  // titles of text windows do; only then is its end cut.
  for (size_t slash = title.find('/', 1); slash != std::string::npos;
       slash = title.find('/', slash + 1)) {
    std::string shorter = "..." + title.substr(slash);
    if (fits(shorter)) return shorter;
  }
  return title.substr(0, static_cast<size_t>(maxSize));
}

bool TWindow::IsZoomed() {
  TPoint min, max;
  SizeLimits(min, max);
  return owner && size == max;
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmResize:
        if (flags & (wfMove | wfGrow)) {
          TRect limits = owner ? owner->GetExtent() : GetBounds();
          TPoint min, max;
          SizeLimits(min, max);
          // wfMove and wfGrow have the same values as dmDragMove and dmDragGrow, so the flags can
          // be passed as drag mode bits.
          DragView(event, static_cast<uint8_t>(dragMode | (flags & (wfMove | wfGrow))), limits, min,
                   max);
          ClearEvent(event);
        }
        break;
      case cmClose:
        if ((flags & wfClose) &&
            (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
          ClearEvent(event);
          if (!(state & sfModal)) {
            Close();  // may destroy this window: touch nothing afterwards
            return;
          }
          // A modal window is not deleted here: the queued cmCancel comes back to the case below,
          // which ends the modal state.
          PutEvent(TEvent::Command(cmCancel, this));
        }
        break;
      case cmCancel:
        // A modal window ends on cancel (its close icon sends it), unless Valid refuses.
        if ((state & sfModal) &&
            (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
          EndModal(cmCancel);
          ClearEvent(event);
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) &&
            (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
          Zoom();
          ClearEvent(event);
        }
        break;
      default: break;
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      FocusNext(false);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      FocusNext(true);
      ClearEvent(event);
    }
  } else if (event.what == evMouseWheel) {
    // A wheel turn nobody inside took scrolls the window's vertical scroll bar.
    for (TView* v : SubViews()) {
      auto* bar = dynamic_cast<TScrollBar*>(v);
      if (bar && bar->Vertical() && bar->GetState(sfVisible)) {
        bar->HandleEvent(event);
        // One bar at most gets the turn, even if it leaves the event unhandled.
        break;
      }
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
             number != wnNoNumber && event.message.infoLong == number && (options & ofSelectable) &&
             (state & sfVisible)) {
    Select();
    ClearEvent(event);
  }
}

void TWindow::SetState(uint16_t aState, bool enable) {
  TGroup::SetState(aState, enable);
  if (aState & sfSelected) {
    // This nested call passes sfActive alone, so it skips this block and the recursion stops
    // there.
    SetState(sfActive, enable);
    TCommandSet windowCommands = TCommandSet::Of({cmNext, cmPrev});
    if (flags & (wfGrow | wfMove)) windowCommands += cmResize;
    if (flags & wfClose) windowCommands += cmClose;
    if (flags & wfZoom) windowCommands += cmZoom;
    if (enable)
      EnableCommands(windowCommands);
    else
      DisableCommands(windowCommands);
  }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TView::SizeLimits(min, max);
  min = MinWinSize;
  // A window that cannot be resized keeps its own size even on a smaller desktop.
  if (!(flags & wfGrow)) max = {std::max(max.x, size.x), std::max(max.y, size.y)};
}

const TPalette* TWindow::GetPalette() const {
  static const TPalette palettes[3] = {
      TPalette("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8),
      TPalette("\x10\x11\x12\x13\x14\x15\x16\x17", 8),
      TPalette("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 8),
  };
  // A palette number outside 0..2 falls back to the first one.
  int i = palette >= 0 && palette < 3 ? palette : 0;
  return &palettes[i];
}

// The bar lies on the frame's edge and leaves the corners free: in an 80 by 25 window the vertical
// one covers column 79, rows 1 to 23, the horizontal one row 24, columns 2 to 77.
TScrollBar* TWindow::StandardScrollBar(uint16_t aOptions) {
  TRect r = GetExtent();
  if (aOptions & sbVertical)
    r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
  else
    r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  TScrollBar* s = new TScrollBar(r);
  Insert(s);
  if (aOptions & sbHandleKeyboard) s->options |= ofPostProcess;
  return s;
}

void TWindow::Zoom() {
  if (!owner) return;
  TPoint min, max;
  SizeLimits(min, max);
  if (size != max) {
    // Saved only when going to full size, so the next call can restore these bounds.
    zoomRect = GetBounds();
    TRect r(0, 0, max.x, max.y);
    Locate(r);
  } else {
    TRect r = zoomRect;
    Locate(r);
  }
}

void TWindow::Minimize() {
  SetState(sfMinimized, !(state & sfMinimized));
}

}  // namespace quill
