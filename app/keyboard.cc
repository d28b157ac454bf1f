/*
 * Rewrites key codes by scan and character byte before the program uses them, unless a file-wide
 * switch turns this off.
 */
#include "app/keyboard.h"

namespace quill {
namespace {

bool gTranslate = true;

bool IsPadCursorScan(uint8_t scan) {
  switch (scan) {
    case 0x47:
    case 0x48:
    case 0x49:  // Home Up PgUp
    case 0x4B:
    case 0x4C:
    case 0x4D:  // Left 5 Right
    case 0x4F:
    case 0x50:
    case 0x51:  // End Down PgDn
      return true;
    default: return false;
  }
}

}  // namespace

TKeyCode TranslateKey(TKeyCode code, uint16_t shiftState) {
  if (!gTranslate) return code;
  uint8_t scan = ScanCode(code), ch = CharCode(code);
  // Dropping the character turns a pad digit into its cursor key: 4737h, the 7, becomes 4700h,
  // Home. Codes without a character already have that form.
  if ((shiftState & kbShift) != 0 && IsPadCursorScan(scan) && ch != 0)
    return static_cast<TKeyCode>(scan << 8);
  if (code == kbGrayEnter) return kbEnter;
  if (scan == 0xE0 && ch == 0x0A) return kbCtrlEnter;
  if (ch == 0xE0) return static_cast<TKeyCode>(scan << 8);
  return code;
}

void SetKeyboardTranslation(bool on) {
  gTranslate = on;
}
bool KeyboardTranslation() {
  return gTranslate;
}

}  // namespace quill
