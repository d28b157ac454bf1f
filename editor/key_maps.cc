/*
 * Translates a key press, together with a pending prefix, into an action: a command, a further
 * prefix, a literal or a typed character. MapEditorKey is the entry point; it searches the
 * constant table of the prefix and falls back on MainAction, which also serves keys without a
 * prefix. No state is kept here, so the caller has to remember a Prefix action and pass it in with
 * the next key.
 */
#include "editor/key_maps.h"

#include <iterator>

#include "common/commands.h"
#include "common/help_contexts.h"

namespace quill {
namespace {

// Prefix entries keep the prefix number in their command field; FromEntry casts it back.
constexpr uint16_t P(TKeyPrefix p) {
  return static_cast<uint16_t>(p);
}
// A key matched by its character code.
constexpr TKeyMapEntry C(TKeyCode key, uint16_t command) {
  // Keys without a character code, such as the arrows, can be entered this way too: Matches then
  // compares scan codes.
  return {key, command, false, false};
}
// A key matched by its whole code.
constexpr TKeyMapEntry X(TKeyCode key, uint16_t command) {
  // Needed where keys share a character code but differ in meaning, as Ctrl-M and Enter do.
  return {key, command, true, false};
}
constexpr TKeyMapEntry Pre(TKeyCode key, TKeyPrefix p) {
  return {key, P(p), false, true};
}
// A capital letter or other character of a prefix map.
constexpr TKeyMapEntry L(char c, uint16_t command) {
  return {static_cast<TKeyCode>(static_cast<uint8_t>(c)), command, false, false};
}

// Find takes the first match, so an entry that matches by character code hides later ones with the
// same code. It also catches sister keys: the entry for Ctrl-H serves Backspace as well, since
// both carry code 8.
constexpr TKeyMapEntry kMain[] = {
    Pre(kbCtrlQ, TKeyPrefix::CtrlQ),
    Pre(kbCtrlK, TKeyPrefix::CtrlK),
    Pre(kbCtrlO, TKeyPrefix::CtrlO),
    Pre(kbCtrlP, TKeyPrefix::CtrlP),
    C(kbCtrlA, cmWordLeft),
    C(kbCtrlC, cmPageDown),
    C(kbCtrlD, cmCursorRight),
    C(kbCtrlE, cmLineUp),
    C(kbCtrlF, cmWordRight),
    C(kbCtrlG, cmDelChar),
    C(kbCtrlH, cmBackSpace),
    C(kbCtrlL, cmSearchAgain),
    C(kbCtrlN, cmInsertLine),
    C(kbCtrlR, cmPageUp),
    C(kbCtrlS, cmCursorLeft),
    C(kbCtrlT, cmDelWord),
    C(kbCtrlV, cmInsMode),
    X(kbCtrlM, cmNextCount),
    X(kbEnter, cmNewLine),
    C(kbIns, cmInsMode),
    C(kbCtrlW, cmScrollUp),
    C(kbCtrlX, cmLineDown),
    C(kbCtrlY, cmDelLine),
    C(kbCtrlZ, cmScrollDown),
    C(kbLeft, cmCursorLeft),
    C(kbRight, cmCursorRight),
    C(kbCtrlLeft, cmWordLeft),
    C(kbCtrlRight, cmWordRight),
    C(kbHome, cmLineStart),
    C(kbEnd, cmLineEnd),
    C(kbUp, cmLineUp),
    C(kbDown, cmLineDown),
    C(kbPgUp, cmPageUp),
    C(kbPgDn, cmPageDown),
    C(kbCtrlPgUp, cmTextStart),
    C(kbCtrlPgDn, cmTextEnd),
    C(kbDel, cmDelChar),
    C(kbTab, cmTabKey),
    C(kbCtrlHome, cmWindowTop),
    C(kbCtrlEnd, cmWindowBottom),
    C(kbShiftIns, cmPaste),
    C(kbEsc, cmCancel),
    X(kbCtrlEnter, cmOpenAtCursor),
    C(kbAltBack, cmRestoreCurLine),
    C(kbCtrlU, cmDelWordPart),
};

// Letters in the prefix maps must be capitals, because PrefixChar turns the pressed key into a
// capital before the comparison; a small letter here would never be found.
constexpr TKeyMapEntry kCtrlQ[] = {
    L('C', cmTextEnd),         L('E', cmWindowTop),      L('X', cmWindowBottom),
    L('L', cmRestoreCurLine),  L('<', cmMatchBracket),   L('\x1C', cmMatchBracket),
    L('D', cmLineEnd),         L('R', cmTextStart),      L('S', cmLineStart),
    L('Y', cmDelEnd),          L('P', cmGotoMarker(0)),  L('1', cmGotoMarker(1)),
    L('2', cmGotoMarker(2)),   L('3', cmGotoMarker(3)),  L('4', cmGotoMarker(4)),
    L('5', cmGotoMarker(5)),   L('6', cmGotoMarker(6)),  L('7', cmGotoMarker(7)),
    L('8', cmGotoMarker(8)),   L('9', cmGotoMarker(9)),  L('F', cmFind),
    L('A', cmReplace),         L('B', cmGotoBlockBegin), L('K', cmGotoBlockEnd),
    L('N', cmGotoLinePrompt),  L('M', cmInitCounter),    L('Z', cmViewCenterLine),
    L('O', cmViewJustifyLine), L('W', cmShowError),      L('I', cmShowCharCode),
};

constexpr TKeyMapEntry kCtrlK[] = {
    L('1', cmSetMarker(1)),
    L('2', cmSetMarker(2)),
    L('3', cmSetMarker(3)),
    L('4', cmSetMarker(4)),
    L('5', cmSetMarker(5)),
    L('6', cmSetMarker(6)),
    L('7', cmSetMarker(7)),
    L('8', cmSetMarker(8)),
    L('9', cmSetMarker(9)),
    L('H', cmHideBlock),
    L('B', cmBlockBegin),
    L('K', cmBlockEnd),
    L('L', cmMarkLine),
    L('T', cmMarkWord),
    L('Y', cmDeleteBlock),
    L('C', cmCopyToCursor),
    L('V', cmMoveToCursor),
    L('I', cmIndentBlock),
    L('U', cmOutdentBlock),
    L('P', cmPrintBlockInView),
    L('R', cmReadFile),
    L('W', cmWriteBlock),
    L('S', cmSave),
    L('Z', cmCenterBlock),
    L('O', cmJustifyText),
    L('N', cmViewFileInfo),
    L('G', cmUpperBlock),
    L('E', cmLowerBlock),
    L('F', cmToggleCaseBlock),
    L('M', cmMacroJumpLine),
    L('J', cmMacroJumpColumn),
    L('D', cmMacroWaitKey),
    L('Q', cmMacroJump),
    L('A', cmSortBlock),
    L('X', cmFormatText),
};

constexpr TKeyMapEntry kCtrlO[] = {
    L('I', cmToggleIndent),        L('U', cmToggleIndent),        L('B', cmToggleOutdent),
    L('T', cmToggleAutoTab),       L('C', cmToggleCursorInText),  L('S', cmStandardModes),
    L('W', cmToggleWrap),          L('1', cmGotoMarkerColumn(1)), L('2', cmGotoMarkerColumn(2)),
    L('3', cmGotoMarkerColumn(3)), L('4', cmGotoMarkerColumn(4)), L('5', cmGotoMarkerColumn(5)),
    L('6', cmGotoMarkerColumn(6)), L('7', cmGotoMarkerColumn(7)), L('8', cmGotoMarkerColumn(8)),
    L('9', cmGotoMarkerColumn(9)),
};

// Searched before kMain while Ctrl and Shift are both held, so Ctrl-Shift-Y deletes to the end of
// the line where Ctrl-Y deletes the whole line. A new key here must also be added to
// CtrlShiftCandidate, or it is never looked up.
constexpr TKeyMapEntry kCtrlShift[] = {
    C(kbCtrlR, cmReadFile),     C(kbCtrlW, cmWriteBlock), C(kbCtrlI, cmIndentBlock),
    C(kbCtrlU, cmOutdentBlock), C(kbCtrlY, cmDelEnd),
};

// Compares the whole code for exact entries, otherwise the character code, and the scan code only
// if neither side has a character.
bool Matches(const TKeyMapEntry& e, TKeyCode key) {
  if (e.exactKey) return e.key == key;
  const uint8_t ch = CharCode(key);
  if (ch != 0) return CharCode(e.key) == ch;
  // The entry must lack a character as well. On PC keyboards Alt-A and Ctrl-A share a scan code,
  // so without this test Alt-A would trigger the entry for Ctrl-A.
  return CharCode(e.key) == 0 && ScanCode(e.key) == ScanCode(key);
}

// The result points into a constant table and stays valid; null means that the map has no such
// key.
const TKeyMapEntry* Find(std::span<const TKeyMapEntry> map, TKeyCode key) {
  for (const TKeyMapEntry& e : map)
    if (Matches(e, key)) return &e;
  return nullptr;
}

// isPrefix decides how the command field is read: as a prefix number or as a command.
TKeyAction FromEntry(const TKeyMapEntry& e) {
  TKeyAction a;
  if (e.isPrefix) {
    a.kind = TKeyActionKind::Prefix;
    a.prefix = static_cast<TKeyPrefix>(e.command);
  } else {
    a.kind = TKeyActionKind::Command;
    a.command = e.command;
  }
  return a;
}

// Keys whose Ctrl+Shift form has an entry of its own: Ctrl with I, R, U, W, Y.
bool CtrlShiftCandidate(uint8_t ch) {
  return ch == 9 || ch == 18 || ch == 21 || ch == 23 || ch == 25;
}

// The order matters: Ctrl+Shift entries come first, then key variants are renamed to the code used
// in kMain, then the map is searched, and only a key without an entry can become text.
TKeyAction MainAction(TKeyCode key, uint16_t shiftState) {
  const uint8_t ch = CharCode(key);
  if ((shiftState & kbCtrlShift) && (shiftState & kbShift) && CtrlShiftCandidate(ch)) {
    if (const TKeyMapEntry* e = Find(kCtrlShift, key)) return FromEntry(*e);
  }
  // The entry for Enter wants the whole code, so the keypad's Enter has to be renamed before the
  // search.
  if (key == kbGrayEnter) key = kbEnter;
  // Ctrl-Backspace (its own code only under the kitty protocol; 08h elsewhere) acts as it
  // does everywhere else, as Ctrl-H; its character code 7Fh is never typed.
  if (key == kbCtrlBack) key = kbCtrlH;
  // Shift-Ins arrives as the layer's own code or as Ins with Shift held.
  if (key == kbIns && (shiftState & kbShift)) key = kbShiftIns;
  if (const TKeyMapEntry* e = Find(kMain, key)) return FromEntry(*e);
  TKeyAction a;
  // Codes from 32 up are typed, including those above 127. A control code or function key without
  // an entry returns the action as it was constructed.
  if (ch >= 32) {
    a.kind = TKeyActionKind::TypeChar;
    a.ch = ch;
  }
  return a;
}

// The character a key stands for in a prefix map: letters and their Ctrl forms as capitals.
uint8_t PrefixChar(TKeyCode key) {
  // Both forms end at the same capital: "q" becomes "Q", and Ctrl-Q with code 17 gives 17 - 1 + 65
  // = 81, again "Q".
  const uint8_t ch = CharCode(key);
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  // Ctrl+letter: the character code is the letter's number, the scan code tells it from
  // Enter, Tab, Backspace and Esc, which share those codes.
  if (ch >= 1 && ch <= 26 && key != kbEnter && key != kbTab && key != kbBack &&
      key != kbCtrlEnter && key != kbGrayEnter)
    return static_cast<uint8_t>(ch - 1 + 'A');
  return ch;
}

}  // namespace

std::span<const TKeyMapEntry> MainKeyMap() {
  return kMain;
}
std::span<const TKeyMapEntry> CtrlQKeyMap() {
  return kCtrlQ;
}
std::span<const TKeyMapEntry> CtrlKKeyMap() {
  return kCtrlK;
}
std::span<const TKeyMapEntry> CtrlOKeyMap() {
  return kCtrlO;
}
std::span<const TKeyMapEntry> CtrlShiftKeyMap() {
  return kCtrlShift;
}

// Resolves one key under the given prefix. After Ctrl-K the keys "s", "S" and Ctrl-S all give
// cmSave, while an arrow key, which no prefix map holds, moves the cursor as usual.
TKeyAction MapEditorKey(TKeyPrefix prefix, TKeyCode key, uint16_t shiftState) {
  std::span<const TKeyMapEntry> map;
  switch (prefix) {
    case TKeyPrefix::None: return MainAction(key, shiftState);
    case TKeyPrefix::CtrlP: {
      const uint8_t ch = CharCode(key);
      // A key without a character cannot be inserted literally, so it keeps its normal function.
      if (ch == 0) return MainAction(key, shiftState);
      TKeyAction a;
      a.kind = TKeyActionKind::Literal;
      a.command = cmInsertLiteral;
      // Small letters are raised to capitals, while control codes pass unchanged: Ctrl-A after the
      // prefix yields the character 1.
      a.ch = (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
      return a;
    }
    case TKeyPrefix::CtrlQ: map = kCtrlQ; break;
    case TKeyPrefix::CtrlK: map = kCtrlK; break;
    case TKeyPrefix::CtrlO: map = kCtrlO; break;
  }
  const uint8_t c = PrefixChar(key);
  // Zero means a key without a character, which skips the map. The comparison uses the converted
  // character instead of Matches, since the pressed key's own code may still be a small letter or
  // a Ctrl form.
  if (c != 0) {
    for (const TKeyMapEntry& e : map)
      if (CharCode(e.key) == c) return FromEntry(e);
  }
  // Not in the prefix's map: as if no prefix had been pressed.
  return MainAction(key, shiftState);
}

// Only Ctrl-P has a hint of its own; 0 stands for none.
uint16_t PrefixHintContext(TKeyPrefix prefix) {
  return prefix == TKeyPrefix::CtrlP ? hcSpecialChar : 0;
}

}  // namespace quill
