/*
 * Builds view events from display input and maps letters and digits to Alt key codes and back.
 * EventFromInput resets the event, then fills the part that fits the kind of input, applying the
 * global button swap on the way. The key code helpers share one scan code table, so a code made by
 * GetAltCode can be read back by GetAltChar.
 */
#include "textui/event.h"

#include "platform/input_event.h"

namespace quill {

TEvent TEvent::Key(TKeyCode code, uint16_t shift) {
  TEvent e;
  e.what = evKeyDown;
  e.keyDown.keyCode = code;
  e.keyDown.charCode = CharCode(code);
  e.keyDown.scanCode = ScanCode(code);
  e.keyDown.controlKeyState = shift;
  return e;
}

TEvent TEvent::Command(uint16_t command, void* infoPtr, uint16_t what) {
  TEvent e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = infoPtr;
  return e;
}

bool MouseButtonsSwapped = false;

namespace {
uint8_t SwappedButtons(uint8_t buttons) {
  const uint8_t lr = mbLeftButton | mbRightButton;
  // With exactly one of the two held, XOR flips both bits and so moves the press to the other
  // button; none or both look the same after a swap. Other bits stay.
  if ((buttons & lr) == 0 || (buttons & lr) == lr) return buttons;
  return static_cast<uint8_t>(buttons ^ lr);
}
}  // namespace

bool EventFromInput(const TInputEvent& input, TEvent& event) {
  // The reset also leaves evNothing behind when the function returns false.
  event = TEvent{};
  switch (input.kind) {
    case TInputKind::Key: event = TEvent::Key(input.keyCode, input.shiftState); return true;
    case TInputKind::Paste:
      event.what = evPaste;
      event.paste = input.paste;
      return true;
    case TInputKind::Mouse: {
      const TMouseInput& m = input.mouse;
      event.mouse.where = {m.x, m.y};
      event.mouse.buttons = MouseButtonsSwapped ? SwappedButtons(m.buttons) : m.buttons;
      event.mouse.doubleClick = m.doubleClick;
      event.mouse.controlKeyState = m.shiftState;
      switch (m.action) {
        case TMouseAction::Press: event.what = evMouseDown; break;
        case TMouseAction::Release: event.what = evMouseUp; break;
        case TMouseAction::Move: event.what = evMouseMove; break;
        case TMouseAction::WheelUp:
          event.what = evMouseWheel;
          event.mouse.wheel = mwUp;
          break;
        case TMouseAction::WheelDown:
          event.what = evMouseWheel;
          event.mouse.wheel = mwDown;
          break;
      }
      return true;
    }
    default: return false;
  }
}

namespace {
// Scan codes of the letter keys A..Z on the PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

TKeyCode GetAltCode(char c) {
  uint8_t u = HotUpper(static_cast<uint8_t>(c));
  // The scan code goes in the high byte above a zero character byte: 'd' becomes 'D', index 3,
  // scan 0x20, code 0x2000. Digits count up from 0x78, so '3' gives 0x7A00.
  if (u >= 'A' && u <= 'Z') return static_cast<TKeyCode>(kLetterScan[u - 'A'] << 8);
  if (u >= '1' && u <= '9') return static_cast<TKeyCode>((0x78 + (u - '1')) << 8);
  if (u == '0') return kbAlt0;
  return 0;
}

char GetAltChar(TKeyCode keyCode) {
  // A key that carries a character is no Alt combination, even if its scan code is in the table.
  if (CharCode(keyCode) != 0) return 0;
  uint8_t scan = ScanCode(keyCode);
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
  if (scan == 0x81) return '0';
  return 0;
}

uint8_t HotUpper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  switch (c) {
    case 0x84: return 0x8E;  // ä
    case 0x94: return 0x99;  // ö
    case 0x81: return 0x9A;  // ü
    default: return c;
  }
}

}  // namespace quill
