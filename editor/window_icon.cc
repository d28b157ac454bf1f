/*
 * Pairs a window with a small icon window that stands in for it while it is minimized. The two
 * point at each other through the same icon member: in the window it names the icon, in the icon
 * it names the window. Changing sfMinimized on the window creates, shows or hides the icon, and
 * the icon passes user actions back as messages to its window. The window owns the icon and takes
 * it down in its destructor.
 */
#include "editor/window_icon.h"

#include <algorithm>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "textui/frame.h"

namespace quill {

TIconWindow::TIconWindow(const TRect& bounds, std::string_view aTitle, int aNumber)
    : TWindow(bounds, aTitle, aNumber) {
  flags |= wfMinimize;
}

TIconWindow::~TIconWindow() {
  if (TWindow* i = icon) {
    // Both links are cut before the delete, so the dying icon cannot reach back into this window.
    icon = nullptr;
    i->icon = nullptr;
    // A group being destroyed has already taken its views off its list and deletes the icon
    // itself.
    if (i->owner && i->owner->IndexOf(i) < 0) return;
    if (i->owner) i->owner->Remove(i);
    delete i;
  }
}

// Makes at most one icon; a later call returns the existing one and ignores the title. The icon
// starts hidden and without an owner until SetState inserts it.
TWindow* TIconWindow::CreateIcon(std::string_view iconTitle) {
  if (icon) return icon;
  icon = new TWindowIcon(iconTitle, this);
  return icon;
}

TWindowIcon* TIconWindow::Icon() const {
  // Another kind of window can stand in the link after a damaged desktop file.
  return dynamic_cast<TWindowIcon*>(icon);
}

std::string TIconWindow::IconTitle() {
  return title;
}

void TIconWindow::UpdateIcon() {
  TWindowIcon* i = Icon();
  if (!i) return;
  // Set before SetIconTitle, whose redraw then shows the new number.
  i->number = number;
  i->SetIconTitle(IconTitle());
}

void TIconWindow::SetState(uint16_t aState, bool enable) {
  // Read before the base class changes state, so that below only a real change swaps window and
  // icon; setting the flag twice does nothing the second time.
  const bool wasMinimized = (state & sfMinimized) != 0;
  TWindow::SetState(aState, enable);
  if (aState & sfSelected) {
    if (enable)
      EnableCommand(cmMinimize);
    else
      DisableCommand(cmMinimize);
  }
  if (!(aState & sfMinimized) || wasMinimized == enable) return;
  TWindowIcon* i = Icon();
  if (enable) {
    if (!i) i = static_cast<TWindowIcon*>(CreateIcon(IconTitle()));
    if (!i->owner && owner) owner->InsertBefore(i, this);
    Hide();
    i->Show();
    i->Select();
  } else {
    // The window is shown and selected before its icon disappears.
    Show();
    Select();
    if (i) i->Hide();
  }
}

void TIconWindow::HandleEvent(TEvent& event) {
  if (event.what == evCommand && event.message.command == cmMinimize && (flags & wfMinimize) &&
      (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
    Minimize();
    ClearEvent(event);
    return;
  }
  TWindow::HandleEvent(event);
}

// The icon.

TRect TWindowIcon::HomeBounds(std::string_view iconTitle, int number) {
  const int len = static_cast<int>(iconTitle.size());
  const int right = len < 9 ? 16 : len + 7;
  const int top = number >= 1 && number <= 9 ? 2 * number + 1 : 21;
  return TRect(3, top, right, top + 3);
}

TWindowIcon::TWindowIcon(std::string_view iconTitle, TWindow* window)
    : TWindow(HomeBounds(iconTitle, window ? window->number : 0), "", window ? window->number : 0),
      IconTitleText(iconTitle) {
  icon = window;
  flags = wfMove | wfClose | wfZoom;
  options |= ofFirstClick;
  helpCtx = hcWindowIcon;
  growMode = 0;
  // Stays hidden until the window is minimized.
  state &= static_cast<uint16_t>(~sfVisible);
}

void TWindowIcon::SetState(uint16_t aState, bool enable) {
  TWindow::SetState(aState, enable);
  if (aState & sfSelected) {
    if (enable)
      EnableCommand(cmMinimize);
    else
      DisableCommand(cmMinimize);
  }
}

// Equal limits fix the size. A 12-character title gives width 16: two for the frame, one blank
// before the title and one after it.
void TWindowIcon::SizeLimits(TPoint& min, TPoint& max) {
  const int w = std::max(13, static_cast<int>(IconTitleText.size()) + 4);
  min = {w, 3};
  max = {w, 3};
}

void TWindowIcon::Draw() {
  TWindow::Draw();
  if (size.x < 3 || size.y < 3) return;
  const uint8_t color = static_cast<uint8_t>(GetColor(6));
  WriteChar(1, 1, ' ', color, size.x - 2);
  WriteStr(1, 1, (" " + IconTitleText).substr(0, static_cast<size_t>(size.x - 2)), color);
}

void TWindowIcon::SetIconTitle(std::string_view iconTitle) {
  // Redraws even for an unchanged title, because UpdateIcon may just have changed the number.
  if (IconTitleText == iconTitle && frame) {
    DrawView();
    return;
  }
  IconTitleText = iconTitle;
  TPoint min, max;
  SizeLimits(min, max);
  TRect r = GetBounds();
  // The left edge stays where the user put the icon; only the right edge follows the title.
  r.b.x = r.a.x + min.x;
  Locate(r);
  DrawView();
}

void TWindowIcon::MoveHome() {
  TRect r = HomeBounds(IconTitleText, number);
  TPoint min, max;
  SizeLimits(min, max);
  r.b.x = r.a.x + min.x;
  Locate(r);
}

// Sends the window cmMinimize addressed to itself, so its own handler does the change back.
void TWindowIcon::Restore() {
  if (icon) Message(icon, evCommand, cmMinimize, icon);
}

void TWindowIcon::HandleEvent(TEvent& event) {
  const bool visible = (state & sfVisible) != 0;
  if (event.what == evBroadcast || event.what == evCommand) {
    const uint16_t cmd = event.message.command;
    // Answered by hidden icons too. A broadcast is left uncleared so that the other icons also
    // move home.
    if (cmd == cmArrangeIcon) {
      MoveHome();
      if (event.what == evCommand) ClearEvent(event);
      return;
    }
    // Number 0 means unnumbered and must not match.
    if (visible && event.what == evBroadcast && cmd == cmSelectWindowNum && number != 0 &&
        event.message.infoLong == number) {
      ClearEvent(event);
      Restore();
      return;
    }
    if (visible && event.what == evCommand) {
      const bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
      if (cmd == cmMinimize && forMe) {
        ClearEvent(event);
        Restore();
        return;
      }
      if (cmd == cmClose && forMe) {
        ClearEvent(event);
        // Closing the window deletes this icon as well, so nothing here may be used after the
        // message.
        if (icon) Message(icon, evCommand, cmClose, icon);
        return;
      }
      if (cmd == cmZoom && forMe) {
        // Taken before ClearEvent changes the event.
        const bool fromOwnFrame = event.message.infoPtr == this;
        ClearEvent(event);
        if (TWindow* w = icon) {
          TPoint min, max;
          w->SizeLimits(min, max);
          // Zooming from the icon's own frame just restores the window; a zoom command from
          // elsewhere also enlarges it, unless it already has its maximum size.
          if (!fromOwnFrame && w->size != max) Message(w, evCommand, cmZoom, w);
          Restore();
        }
        return;
      }
    }
  }
  if (visible && event.what == evKeyDown &&
      (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbGrayEnter)) {
    ClearEvent(event);
    Restore();
    return;
  }
  if (visible && event.what == evMouseDown && event.mouse.doubleClick) {
    ClearEvent(event);
    Restore();
    return;
  }
  TWindow::HandleEvent(event);
}

}  // namespace quill
