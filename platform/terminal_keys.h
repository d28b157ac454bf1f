#pragma once
// The PC key codes of the keys a terminal reports. Terminals name a key and its modifiers;
// the program wants the 16-bit code the PC keyboard services give for that combination.
#include <cstdint>

#include "platform/key_codes.h"

namespace quill {

enum class TTermKey : uint8_t {
  Char,  // a character key; the character is given separately
  Enter,
  Tab,
  Backspace,
  Esc,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Begin,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  KeypadEnter,
};

// Modifier bits as terminals count them (the parameter is 1 + these).
inline constexpr int kTermShift = 1, kTermAlt = 2, kTermCtrl = 4;

uint16_t ShiftStateOf(int termMods);

// The PC code of a key with modifiers; kbNoKey when the PC has no code for it (for a character
// key also when code page 437 has no byte for the character).
TKeyCode PcKeyCode(TTermKey key, char32_t cp, int termMods);

// The function key F1..F12 (n = 1..12).
inline TTermKey FunctionKey(int n) {
  return static_cast<TTermKey>(static_cast<int>(TTermKey::F1) + n - 1);
}

}  // namespace quill
