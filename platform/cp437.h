#pragma once
// Code page 437, the character set of the program's texts, screen and files, and its mapping to
// Unicode for a terminal that speaks UTF-8. Every byte has a glyph: the control codes show the
// PC's symbols (0x01 is a smiling face), 0x00 shows as a blank.
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

// The glyph a byte shows on the screen.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte of a Unicode character, or -1 when code page 437 has none. Characters below 0x80
// (controls included) are their own bytes; the PC glyphs of the control codes map back too.
int UnicodeToCp437(char32_t cp);

// UTF-8 of a byte's glyph as a NUL-terminated static string (1 to 3 bytes). Safe to call from
// a signal handler.
const char* Cp437GlyphUtf8(uint8_t byte);

// Whole strings: CP437 bytes to UTF-8 glyphs, and UTF-8 to CP437 (characters without a byte
// and malformed sequences are dropped).
std::string Cp437StringToUtf8(std::string_view cp437);
std::string Utf8StringToCp437(std::string_view utf8);

// Texts of UTF-8 files: bytes below 0x80 are ASCII both ways (controls stay controls), the upper
// half stands for its Unicode characters. The PC glyphs of the control codes do not count, so a
// text decoded and encoded again is the file it came from, byte for byte.
// The byte of a character in such a text, or -1 when the text form has none.
int Cp437TextByte(char32_t cp);
// Appends the UTF-8 form of CP437 text bytes.
void AppendCp437TextAsUtf8(std::string_view cp437, std::string& out);

// An incremental UTF-8 decoder for input that arrives in pieces.
class TUtf8Decoder {
 public:
  enum class TStep : uint8_t { Pending, Done, Invalid };
  // Feeds one byte. Done: `cp` holds a character. Invalid: the sequence so far was malformed
  // and is dropped. A byte that breaks a sequence starts afresh (an ASCII byte gives Done).
  TStep Feed(uint8_t byte, char32_t& cp);
  bool Pending() const { return need_ > 0; }
  void Reset() { need_ = 0; }

 private:
  char32_t cp_ = 0;
  char32_t min_ = 0;
  int need_ = 0;
};

}  // namespace quill
