#pragma once
// CP437 text for the normal terminal screen (help text, banner, run-time error report), which
// shows UTF-8. Cp437ToUtf8 is a table lookup and safe in a signal handler.
#include <string>
#include <string_view>

namespace quill {

const char* Cp437ToUtf8(unsigned char c);
std::string Cp437ToUtf8String(std::string_view text);

}  // namespace quill
