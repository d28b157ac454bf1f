#include "platform/terminal_keys.h"

#include "platform/cp437.h"

namespace quill {
namespace {

// Scan codes of the US layout for the printable ASCII characters (0 where none).
constexpr uint8_t kAsciiScan[128] = {
    // 0x00..0x1F: no printable characters.
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    //  sp    !     "     #     $     %     &     '     (     )     *     +     ,     -     .     /
    0x39,
    0x02,
    0x28,
    0x04,
    0x05,
    0x06,
    0x08,
    0x28,
    0x0A,
    0x0B,
    0x09,
    0x0D,
    0x33,
    0x0C,
    0x34,
    0x35,
    //  0     1     2     3     4     5     6     7     8     9     :     ;     <     =     >     ?
    0x0B,
    0x02,
    0x03,
    0x04,
    0x05,
    0x06,
    0x07,
    0x08,
    0x09,
    0x0A,
    0x27,
    0x27,
    0x33,
    0x0D,
    0x34,
    0x35,
    //  @     A     B     C     D     E     F     G     H     I     J     K     L     M     N     O
    0x03,
    0x1E,
    0x30,
    0x2E,
    0x20,
    0x12,
    0x21,
    0x22,
    0x23,
    0x17,
    0x24,
    0x25,
    0x26,
    0x32,
    0x31,
    0x18,
    //  P     Q     R     S     T     U     V     W     X     Y     Z     [     \     ]     ^     _
    0x19,
    0x10,
    0x13,
    0x1F,
    0x14,
    0x16,
    0x2F,
    0x11,
    0x2D,
    0x15,
    0x2C,
    0x1A,
    0x2B,
    0x1B,
    0x07,
    0x0C,
    //  `     a     b     c     d     e     f     g     h     i     j     k     l     m     n     o
    0x29,
    0x1E,
    0x30,
    0x2E,
    0x20,
    0x12,
    0x21,
    0x22,
    0x23,
    0x17,
    0x24,
    0x25,
    0x26,
    0x32,
    0x31,
    0x18,
    //  p     q     r     s     t     u     v     w     x     y     z     {     |     }     ~    DEL
    0x19,
    0x10,
    0x13,
    0x1F,
    0x14,
    0x16,
    0x2F,
    0x11,
    0x2D,
    0x15,
    0x2C,
    0x1A,
    0x2B,
    0x1B,
    0x29,
    0x0E,
};

// Keys of the German layout that have no ASCII character (CP437 byte -> scan code).
uint8_t GermanScan(uint8_t b) {
  switch (b) {
    case 0x84:
    case 0x8E: return 0x28;  // ä Ä
    case 0x94:
    case 0x99: return 0x27;  // ö Ö
    case 0x81:
    case 0x9A: return 0x1A;  // ü Ü
    case 0xE1: return 0x0C;  // ß
    case 0x15: return 0x04;  // §
    case 0xF8: return 0x29;  // °
    default: return 0;
  }
}

TKeyCode Code(uint8_t scan, uint8_t ch) {
  return static_cast<TKeyCode>(scan << 8 | ch);
}

TKeyCode CharKey(char32_t cp, int mods) {
  const bool alt = mods & kTermAlt, ctrl = mods & kTermCtrl, shift = mods & kTermShift;
  if (cp < 0x80) {
    uint8_t c = static_cast<uint8_t>(cp);
    if (c < 0x20 || c == 0x7F) return kbNoKey;
    uint8_t scan = kAsciiScan[c];
    if (c >= 'a' && c <= 'z' && shift && !ctrl && !alt) c = static_cast<uint8_t>(c - 32);
    const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    if (letter) {
      if (alt) return Code(scan, 0);
      if (ctrl) return Code(scan, static_cast<uint8_t>((c | 0x20) - 'a' + 1));
      return Code(scan, c);
    }
    if (c >= '0' && c <= '9') {
      if (alt) return c == '0' ? kbAlt0 : static_cast<TKeyCode>(kbAlt1 + ((c - '1') << 8));
      if (ctrl && c == '2') return kbCtrlSpace;  // the PC's Ctrl-2 gives a zero character
      if (ctrl && c == '6') return 0x071E;
      return Code(scan, c);
    }
    if (c == ' ') return alt ? kbAltSpace : ctrl ? kbCtrlSpace : kbSpace;
    if (alt) {
      // The keys of the digit row (shifted or not) have their own Alt codes, 7800h..8300h.
      if (scan >= 0x02 && scan <= 0x0D) return Code(static_cast<uint8_t>(scan + 0x76), 0);
      return Code(scan, 0);
    }
    if (ctrl) {
      switch (c) {
        case '[': return kbCtrlLBracket;
        case '\\': return kbCtrlBackslash;
        case ']': return kbCtrlRBracket;
        case '-':
        case '_': return 0x0C1F;
        case '@': return kbCtrlSpace;
        case '^': return 0x071E;
        default: break;
      }
    }
    return Code(scan, c);
  }
  int b = UnicodeToCp437(cp);
  if (b < 0) return kbNoKey;
  uint8_t scan = GermanScan(static_cast<uint8_t>(b));
  if (alt && scan >= 0x02 && scan <= 0x0D) return Code(static_cast<uint8_t>(scan + 0x76), 0);
  if (alt && scan != 0) return Code(scan, 0);
  return Code(scan, static_cast<uint8_t>(b));
}

struct TNavCodes {
  TKeyCode plain, ctrl, alt;
};

TNavCodes NavCodes(TTermKey key) {
  switch (key) {
    case TTermKey::Up: return {kbUp, kbCtrlUp, kbAltUp};
    case TTermKey::Down: return {kbDown, kbCtrlDown, kbAltDown};
    case TTermKey::Left: return {kbLeft, kbCtrlLeft, kbAltLeft};
    case TTermKey::Right: return {kbRight, kbCtrlRight, kbAltRight};
    case TTermKey::Home: return {kbHome, kbCtrlHome, kbAltHome};
    case TTermKey::End: return {kbEnd, kbCtrlEnd, kbAltEnd};
    case TTermKey::PgUp: return {kbPgUp, kbCtrlPgUp, kbAltPgUp};
    case TTermKey::PgDn: return {kbPgDn, kbCtrlPgDn, kbAltPgDn};
    case TTermKey::Begin: return {0x4C00, 0x8F00, 0x4C00};
    default: return {kbNoKey, kbNoKey, kbNoKey};
  }
}

TKeyCode FunctionCode(int n, int mods) {
  // F1..F10 are consecutive; F11/F12 sit apart in every shift plane.
  static constexpr TKeyCode kPlain[12] = {kbF1, kbF2, kbF3, kbF4,  kbF5,  kbF6,
                                          kbF7, kbF8, kbF9, kbF10, kbF11, kbF12};
  static constexpr TKeyCode kShift[12] = {kbShiftF1, kbShiftF2,  kbShiftF3,  kbShiftF4,
                                          kbShiftF5, kbShiftF6,  kbShiftF7,  kbShiftF8,
                                          kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12};
  static constexpr TKeyCode kCtrl[12] = {kbCtrlF1, kbCtrlF2,  kbCtrlF3,  kbCtrlF4,
                                         kbCtrlF5, kbCtrlF6,  kbCtrlF7,  kbCtrlF8,
                                         kbCtrlF9, kbCtrlF10, kbCtrlF11, kbCtrlF12};
  static constexpr TKeyCode kAlt[12] = {kbAltF1, kbAltF2, kbAltF3, kbAltF4,  kbAltF5,  kbAltF6,
                                        kbAltF7, kbAltF8, kbAltF9, kbAltF10, kbAltF11, kbAltF12};
  if (mods & kTermAlt) return kAlt[n];
  if (mods & kTermCtrl) return kCtrl[n];
  if (mods & kTermShift) return kShift[n];
  return kPlain[n];
}

}  // namespace

uint16_t ShiftStateOf(int termMods) {
  uint16_t s = 0;
  if (termMods & kTermShift) s |= kbShift;
  if (termMods & kTermAlt) s |= kbAltShift;
  if (termMods & kTermCtrl) s |= kbCtrlShift;
  return s;
}

TKeyCode PcKeyCode(TTermKey key, char32_t cp, int mods) {
  // The PC gives Alt precedence over Ctrl, and Ctrl over Shift.
  const bool alt = mods & kTermAlt, ctrl = mods & kTermCtrl, shift = mods & kTermShift;
  switch (key) {
    case TTermKey::Char: return CharKey(cp, mods);
    case TTermKey::Enter: return alt ? kbAltEnter : ctrl ? kbCtrlEnter : kbEnter;
    case TTermKey::KeypadEnter: return alt ? 0xA600 : ctrl ? 0xE00A : kbGrayEnter;
    case TTermKey::Tab: return alt ? kbAltTab : ctrl ? kbCtrlTab : shift ? kbShiftTab : kbTab;
    case TTermKey::Backspace: return alt ? kbAltBack : ctrl ? kbCtrlBack : kbBack;
    case TTermKey::Esc: return alt ? kbAltEsc : kbEsc;
    case TTermKey::Ins: return alt ? kbAltIns : ctrl ? kbCtrlIns : shift ? kbShiftIns : kbIns;
    case TTermKey::Del: return alt ? kbAltDel : ctrl ? kbCtrlDel : shift ? kbShiftDel : kbDel;
    default: break;
  }
  if (key >= TTermKey::F1 && key <= TTermKey::F12)
    return FunctionCode(static_cast<int>(key) - static_cast<int>(TTermKey::F1), mods);
  TNavCodes nav = NavCodes(key);
  return alt ? nav.alt : ctrl ? nav.ctrl : nav.plain;
}

}  // namespace quill
