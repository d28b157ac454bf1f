#pragma once
// The character-set file: the header text, the set of redrawn screen characters, the screen
// font of the 43/50-line screen, the one of the 25-line screen and the printer characters.
// Fonts are 256 slots of 32 bytes (rows top to bottom, the leftmost dot in the high bit); the
// 8-dot font uses 8 rows of a slot, the 25-line font 14 or 16.
#include <array>
#include <cstdint>
#include <string>

#include "print/printer_glyphs.h"

namespace quill {

inline constexpr size_t kFontImageSize = 8192;
inline constexpr size_t kFontSlotSize = 32;
using TFontImage = std::array<uint8_t, kFontImageSize>;

inline constexpr char kCharSetFileHeader[] = "Quillora Editor 2.4 Zeichensatzdatei";
inline constexpr size_t kCharSetHeaderLength = 36;
// Where the printer characters begin.
inline constexpr size_t kCharSetGlyphsOffset = 1 + kCharSetHeaderLength + 32 + 2 * kFontImageSize;

// The user's screen character sets as the file holds them.
struct TScreenFonts {
  TCharBitSet ChangedScreenChars;
  TFontImage Font8{};   // 43/50-line screen
  TFontImage Font25{};  // 25-line screen
};

enum class TCharSetRead {
  Ok,
  OpenError,  // the file cannot be opened
  BadHeader,  // another header text
  BadData,    // short, damaged or of another form
};

// Reads a whole character-set file. fonts and glyphs change only when the file was read
// completely (Ok).
TCharSetRead ReadCharSetFile(const std::string& name, TScreenFonts& fonts, TPrinterGlyphs& glyphs);
// The same from a stream at the start of the file's bytes (never OpenError).
TCharSetRead ReadCharSetStream(TStream& s, TScreenFonts& fonts, TPrinterGlyphs& glyphs);

// Writes a character-set file: to a new file beside it first, which replaces the old one only
// when it is complete, so a failed write leaves the old file as it was. False on failure, err
// is the errno.
bool WriteCharSetFile(const std::string& name, const TScreenFonts& fonts, TPrinterGlyphs& glyphs,
                      int& err);

}  // namespace quill
