#pragma once
// The keyboard translation applied to every key the program reads: with Shift, the numeric
// pad acts as cursor keys; the pad's Enter is the main Enter; the grey cursor block's E0h
// character code is cleared. Switched off while the key-code window shows raw codes.
#include <cstdint>

#include "platform/key_codes.h"

namespace quill {

TKeyCode TranslateKey(TKeyCode code, uint16_t shiftState);

void SetKeyboardTranslation(bool on);
bool KeyboardTranslation();

}  // namespace quill
