#pragma once
// KeyName gives the German display name of a 16-bit PC key code, as the macro list, the
// macro menu, the player's messages and the key-code window show it ("Ctrl-A ", "F4",
// "Grau-Links ", "A"). Names of special keys end with one blank; the function keys F1-F12
// and Shift-F1..Shift-F12, the character names and "Insert", "Delete", "Shift-Delete" do
// not. An absent key (code 0) gives one blank.
#include <string>

#include "platform/key_codes.h"

namespace quill {

std::string KeyName(TKeyCode code);

}  // namespace quill
