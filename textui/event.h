#pragma once
// A TEvent is one unit of work for the views: a key, a mouse report, pasted text, a command
// or a broadcast. Handled events are cleared to evNothing.
#include <cstdint>
#include <string>

#include "platform/key_codes.h"
#include "textui/geometry.h"

namespace quill {

struct TInputEvent;

inline constexpr uint16_t evNothing = 0x0000;
inline constexpr uint16_t evMouseDown = 0x0001;
inline constexpr uint16_t evMouseUp = 0x0002;
inline constexpr uint16_t evMouseMove = 0x0004;
inline constexpr uint16_t evMouseAuto = 0x0008;
inline constexpr uint16_t evMouseWheel = 0x0020;
inline constexpr uint16_t evKeyDown = 0x0010;
// Pasted text (CP437), delivered to the focused view like a key.
inline constexpr uint16_t evPaste = 0x0040;
inline constexpr uint16_t evCommand = 0x0100;
inline constexpr uint16_t evBroadcast = 0x0200;

inline constexpr uint16_t evMouse =
    evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
inline constexpr uint16_t evKeyboard = evKeyDown;
inline constexpr uint16_t evMessage = 0xFF00;

// Events routed by position (mouse) and to the focused chain.
inline constexpr uint16_t positionalEvents = evMouse;
inline constexpr uint16_t focusedEvents = evKeyboard | evPaste | evCommand;

// Mouse wheel directions.
inline constexpr uint8_t mwUp = 1, mwDown = 2;

struct TKeyDownEvent {
  TKeyCode keyCode = 0;
  uint8_t charCode = 0;
  uint8_t scanCode = 0;
  uint16_t controlKeyState = 0;
};

struct TMouseEvent {
  TPoint where;         // global (screen) cell
  uint8_t buttons = 0;  // buttons held (for evMouseUp: the ones still held)
  bool doubleClick = false;
  uint8_t wheel = 0;  // mwUp / mwDown for evMouseWheel
  uint16_t controlKeyState = 0;
};

// The three info fields are independent; a sender sets the one its receiver reads.
struct TMessageEvent {
  uint16_t command = 0;
  void* infoPtr = nullptr;
  int32_t infoLong = 0;
  int16_t infoWord() const { return static_cast<int16_t>(infoLong); }
};

struct TEvent {
  uint16_t what = evNothing;
  TKeyDownEvent keyDown;
  TMouseEvent mouse;
  TMessageEvent message;
  std::string paste;

  static TEvent Key(TKeyCode code, uint16_t shift = 0);
  static TEvent Command(uint16_t command, void* infoPtr = nullptr, uint16_t what = evCommand);
};

// Converts one display input to an event; false for inputs that are no view event
// (resize, focus, break).
bool EventFromInput(const TInputEvent& input, TEvent& event);
// When set, the left and right buttons are exchanged in every mouse event made from input.
extern bool MouseButtonsSwapped;

// The character of a key event as the user typed it (0 for keys without one).
inline uint8_t CharOf(const TEvent& e) {
  return e.keyDown.charCode;
}

// The Alt+letter key code for a letter (0 when there is none).
TKeyCode GetAltCode(char c);
// The letter of an Alt+letter key code (0 when the code is none).
char GetAltChar(TKeyCode keyCode);
// CP437 upper case of a character, for hot-letter comparison (umlauts included).
uint8_t HotUpper(uint8_t c);

}  // namespace quill
