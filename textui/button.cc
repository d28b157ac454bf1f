/*
 * Draws a push button and turns mouse, keyboard and broadcast input into one call of Press, which
 * sends the command. The state bits and amDefault choose the colours, so whatever changes them
 * also redraws. Among the buttons of one owner, the one built with bfDefault lends its default
 * role to whichever button has the focus, by way of the cmGrabDefault and cmReleaseDefault
 * broadcasts.
 */
#include "textui/button.h"

#include "textui/dialog_data.h"
#include "textui/group.h"

namespace quill {
namespace {

// Indices into the dialog's palette. Entry 1 is 0x0A, the tenth dialog entry, which in the gray
// dialog is 32 + 9 = 41, "gray dialog button normal". Entries 5 to 7 share 0x0E because the hot
// letter looks the same in the three enabled states.
const TPalette kButtonPalette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F", 8);
constexpr char kShadowRight = '\xDC';  // lower half block
constexpr char kShadowBelow = '\xDF';  // upper half block

}  // namespace

TButton::TButton(const TRect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds),
      title(aTitle),
      command(aCommand),
      flags(aFlags),
      amDefault((aFlags & bfDefault) != 0) {
  // The pre- and post-process options let an unfocused button see keys, which its hot letter
  // needs.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
  // Sets the bit directly because nothing is on the screen yet. Later changes arrive with
  // cmCommandSetChanged.
  if (!CommandEnabled(command)) state |= sfDisabled;
}

const TPalette* TButton::GetPalette() const {
  return &kButtonPalette;
}

void TButton::Draw() {
  DrawState(false);
}

void TButton::DrawState(bool down) {
  uint16_t colors;
  // The order is the priority: disabled beats focused, and focused beats default. The low byte
  // colours the face and the high byte the hot letter; a disabled button uses entry 4 for both, so
  // its letter does not stand out.
  if (state & sfDisabled)
    colors = GetColor(0x0404);
  else if ((state & sfSelected) && (state & sfActive))
    colors = GetColor(0x0703);
  else if (amDefault)
    colors = GetColor(0x0602);
  else
    colors = GetColor(0x0501);
  uint8_t shadow = static_cast<uint8_t>(GetColor(8));
  // The last column and, if there are two or more rows, the last row belong to the shadow. A 10 by
  // 2 button has a face 9 wide and 1 high, and a title of length 2 starts at (9 - 2) / 2 = 3.
  int faceWidth = size.x - 1;
  int faceRows = size.y > 1 ? size.y - 1 : 1;
  int titleRow = (faceRows - 1) / 2;
  int faceX = down ? 1 : 0;
  TDrawBuffer b;
  for (int y = 0; y < faceRows; ++y) {
    b.MoveChar(0, ' ', shadow, size.x);
    b.MoveChar(faceX, ' ', static_cast<uint8_t>(colors), faceWidth);
    if (y == titleRow) {
      int l = (flags & bfLeftJust) ? 1 : (faceWidth - CStrLen(title)) / 2;
      if (l < 0) l = 0;
      b.MoveCStr(faceX + l, title, colors);
    }
    if (!down) b.MoveChar(faceWidth, y == 0 ? kShadowRight : '\xDB', shadow, 1);
    WriteLine(0, y, size.x, 1, b);
  }
  if (size.y > 1) {
    b.MoveChar(0, ' ', shadow, size.x);
    if (!down) b.MoveChar(1, kShadowBelow, shadow, faceWidth);
    WriteLine(0, size.y - 1, size.x, 1, b);
  }
}

void TButton::MakeDefault(bool enable) {
  // The bfDefault button only reacts to the broadcasts. The others borrow the role while focused
  // and give it back afterwards.
  if (flags & bfDefault) return;
  Message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault = enable;
  DrawView();
}

void TButton::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfSelected | sfActive | sfDisabled)) DrawView();
  if (aState & sfFocused) MakeDefault(enable);
}

void TButton::Press() {
  if (flags & bfBroadcast) {
    Message(owner, evBroadcast, command, this);
  } else {
    TEvent e = TEvent::Command(command, this);
    PutEvent(e);
  }
}

void TButton::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown) {
    // A click on a disabled button is swallowed, while one on the shadow is left uncleared.
    if (state & sfDisabled) {
      ClearEvent(event);
      return;
    }
    TRect face(0, 0, size.x - 1, size.y > 1 ? size.y - 1 : 1);
    if (!face.Contains(MakeLocal(event.mouse.where))) return;
    if (flags & bfGrabFocus) Focus();
    bool down = false;
    // The first pass handles the press itself and draws the button down. Dragging off the face
    // raises it again, and only a release over the face reaches Press.
    do {
      bool inside = face.Contains(MakeLocal(event.mouse.where));
      if (inside != down) {
        down = inside;
        DrawState(down);
      }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (down) {
      DrawState(false);
      Press();
    }
    ClearEvent(event);
    return;
  }
  TView::HandleEvent(event);
  switch (event.what) {
    case evKeyDown: {
      if (state & sfDisabled) return;
      char hot = HotKey(title);
      uint8_t typed = HotUpper(CharOf(event));
      bool byAlt = hot && event.keyDown.keyCode == GetAltCode(hot);
      // A plain letter counts only in the post-process phase, so that a focused input line can
      // take it first. Alt with the letter works in any phase.
      bool byLetter = hot && owner && owner->phase == TPhase::phPostProcess && typed &&
                      typed == HotUpper(static_cast<uint8_t>(hot)) &&
                      !(event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift));
      bool bySpace = (state & sfFocused) && event.keyDown.keyCode == kbSpace;
      if (byAlt || byLetter || bySpace) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault && !(state & sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if (flags & bfDefault) {
            amDefault = event.message.command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged: {
          bool disabled = !CommandEnabled(command);
          if (disabled != ((state & sfDisabled) != 0)) {
            // Goes past TButton::SetState, which would redraw as well.
            TView::SetState(sfDisabled, disabled);
            DrawView();
          }
          break;
        }
      }
      break;
  }
}

}  // namespace quill
