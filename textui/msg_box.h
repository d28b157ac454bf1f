#pragma once
// The message box: a small modal dialog with a text and up to four buttons, run on the
// program's desktop. The result is the command of the button chosen, or cmCancel (Esc).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "textui/geometry.h"
#include "textui/message_flags.h"

namespace quill {

// The German title of a kind ("Warnung", "Fehler", "Information", "Best\x84tigung").
const char* MessageBoxTitle(uint16_t flags);

// A 40 by 9 box centred on the desktop.
uint16_t messageBox(std::string_view text, uint16_t flags);
// The same in the given bounds (relative to the desktop).
uint16_t messageBoxRect(const TRect& bounds, std::string_view text, uint16_t flags);

// Called before every message box with its flags (the program plays its sound event there);
// empty by default.
extern std::function<void(uint16_t flags)> messageBoxHook;

}  // namespace quill
