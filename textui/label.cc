/*
 * Shows a caption and gives the focus to the linked view when the caption is clicked or its hot
 * key arrives. HandleEvent also follows the focus broadcasts and keeps in light whether the link
 * has the focus, from which Draw picks its colour pair.
 */
#include "textui/label.h"

#include "textui/group.h"

namespace quill {
namespace {

const TPalette kLabelPalette("\x07\x08\x09\x09", 4);

}  // namespace

TLabel::TLabel(const TRect& bounds, std::string_view aText, TView* aLink)
    : TStaticText(bounds, aText), link(aLink) {
  options |= ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette* TLabel::GetPalette() const {
  return &kLabelPalette;
}

void TLabel::Draw() {
  uint16_t colors = light ? GetColor(0x0402) : GetColor(0x0301);
  TDrawBuffer b;
  b.MoveChar(0, ' ', static_cast<uint8_t>(colors), size.x);
  b.MoveCStr(1, text, colors);
  WriteLine(0, 0, size.x, 1, b);
  for (int y = 1; y < size.y; ++y) {
    TDrawBuffer blank;
    blank.MoveChar(0, ' ', static_cast<uint8_t>(colors), size.x);
    WriteLine(0, y, size.x, 1, blank);
  }
}

// The event is used up even when the link is missing, disabled or not selectable.
void TLabel::FocusLink(TEvent& event) {
  if (link && (link->options & ofSelectable) && !link->GetState(sfDisabled)) link->Focus();
  ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (event.what == evMouseDown) {
    FocusLink(event);
  } else if (event.what == evKeyDown) {
    char hot = HotKey(text);
    if (!hot) return;
    uint8_t typed = HotUpper(CharOf(event));
    bool byAlt = event.keyDown.keyCode == GetAltCode(hot);
    // The bare letter counts only in the post-process phase, after the focused view had its turn;
    // otherwise typing it into an input line would move the focus. Alt with the letter needs no
    // particular phase.
    bool byLetter = owner && owner->phase == TPhase::phPostProcess && typed &&
                    typed == HotUpper(static_cast<uint8_t>(hot)) &&
                    !(event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift));
    if (byAlt || byLetter) FocusLink(event);
  } else if (event.what == evBroadcast && link &&
             (event.message.command == cmReceivedFocus ||
              event.message.command == cmReleasedFocus)) {
    // Asks the link itself, so it does not matter which view sent the broadcast.
    bool now = link->GetState(sfFocused);
    if (now != light) {
      light = now;
      DrawView();
    }
  }
}

}  // namespace quill
