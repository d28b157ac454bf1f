#pragma once
// The text view's key maps: the main map, the maps for the key after Ctrl-Q, Ctrl-K and
// Ctrl-O, and the Ctrl+Shift map, as data, with one pure function that turns a key (in the
// state left by a pending prefix) into what the view has to do.
#include <cstdint>
#include <span>

#include "platform/key_codes.h"

namespace quill {

// A pending prefix key: the next key is read in that prefix's map (Ctrl-P types it literally).
enum class TKeyPrefix : uint8_t { None, CtrlQ, CtrlK, CtrlO, CtrlP };

enum class TKeyActionKind : uint8_t {
  Nothing,   // an unbound key without a printable character
  Command,   // run `command`
  Prefix,    // wait for the next key in `prefix`'s map
  TypeChar,  // a printable key typed into the text
  Literal,   // the character after Ctrl-P (cmInsertLiteral)
};

struct TKeyAction {
  TKeyActionKind kind = TKeyActionKind::Nothing;
  uint16_t command = 0;
  TKeyPrefix prefix = TKeyPrefix::None;
  uint8_t ch = 0;
  friend bool operator==(const TKeyAction&, const TKeyAction&) = default;
};

// One entry of a map. Keys with a character code match by it, others by scan code; entries
// with exactKey set match the whole key code (Enter, Ctrl-M and Ctrl-Enter share their
// character codes with other keys and must stay apart from them).
struct TKeyMapEntry {
  TKeyCode key;
  uint16_t command;  // for prefix entries: the TKeyPrefix value
  bool exactKey = false;
  bool isPrefix = false;
};

std::span<const TKeyMapEntry> MainKeyMap();
// Prefix maps list letters once, as capitals; a letter's Ctrl form and small form act alike.
std::span<const TKeyMapEntry> CtrlQKeyMap();
std::span<const TKeyMapEntry> CtrlKKeyMap();
std::span<const TKeyMapEntry> CtrlOKeyMap();
std::span<const TKeyMapEntry> CtrlShiftKeyMap();

// The action of a key. shiftState is the keyboard's (or a replaying macro's) shift state.
TKeyAction MapEditorKey(TKeyPrefix prefix, TKeyCode key, uint16_t shiftState);

// The status-line help context shown while a prefix is pending (0 for none).
uint16_t PrefixHintContext(TKeyPrefix prefix);

}  // namespace quill
