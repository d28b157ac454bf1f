#pragma once
// The help compiler turns the plain-text help source (UTF-8) into a help-file image.
//
// Source form, line by line:
//   ; comment                     (only at the start of a line)
//   .topic 601,602 Title          starts a topic shown for each listed context
//   any other line                a text line of the current topic
// In text lines {Text:1153} shows "Text" as a cross-reference to context 1153, and "{{" and
// "}}" stand for single braces. Every referenced context must have a topic.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct THelpCompileResult {
  bool ok = false;
  std::string error;  // "line N: what", in plain ASCII/UTF-8 for a build log
  std::vector<uint8_t> image;
};

THelpCompileResult CompileHelpSource(std::string_view utf8Source);

// Converts UTF-8 text to code page 437; false (with the byte offset) for malformed UTF-8 or a
// character that has no CP437 byte.
bool Utf8ToCp437(std::string_view utf8, std::string& out, size_t& badOffset);

// Longest text line the compiler accepts (the help window shows 76 columns unscrolled).
inline constexpr size_t kHelpSourceMaxColumns = 120;

}  // namespace quill
