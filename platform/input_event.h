#pragma once
// Input as the display drivers deliver it: PC key codes with shift state, mouse reports in
// cell coordinates, pasted text in CP437, resizes and focus changes.
#include <cstdint>
#include <string>

#include "platform/key_codes.h"

namespace quill {

enum class TInputKind : uint8_t { Key, Mouse, Paste, Resize, FocusIn, FocusOut, Break };

// Mouse buttons as a bit set.
inline constexpr uint8_t mbLeftButton = 0x01;
inline constexpr uint8_t mbRightButton = 0x02;
inline constexpr uint8_t mbMiddleButton = 0x04;

enum class TMouseAction : uint8_t { Press, Release, Move, WheelUp, WheelDown };

struct TMouseInput {
  TMouseAction action = TMouseAction::Press;
  uint8_t button = 0;       // the button that changed (press/release), else 0
  uint8_t buttons = 0;      // buttons held after this report
  int x = 0, y = 0;         // 0-based cell
  uint16_t shiftState = 0;  // kbShift / kbCtrlShift / kbAltShift
  bool doubleClick = false;
};

struct TInputEvent {
  TInputKind kind = TInputKind::Key;
  TKeyCode keyCode = 0;
  uint16_t shiftState = 0;
  TMouseInput mouse;
  std::string paste;          // CP437 bytes (Paste)
  int width = 0, height = 0;  // Resize

  static TInputEvent Key(TKeyCode code, uint16_t shift = 0) {
    TInputEvent e;
    e.kind = TInputKind::Key;
    e.keyCode = code;
    e.shiftState = shift;
    return e;
  }
};

}  // namespace quill
