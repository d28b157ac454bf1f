#pragma once
// The printer emulations: redrawn characters go to an IBM 9-pin printer as 8 x 8 bit images
// made from the user's 8-dot screen font, and to an HP LaserJet as 300-dpi raster graphics of
// the printer characters; the LaserJet also gets the printer characters as a soft font.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "print/charset_file.h"
#include "print/printer_glyphs.h"

namespace quill {

inline constexpr char kEsc = '\x1B';
inline constexpr char kFormFeed = '\x0C';
inline constexpr int kSoftFontId = 10;

// Eight column bytes per code: bit 7 - r of column n is dot n of row r (row 0 at the top).
class TNinePinGlyphs {
 public:
  // From the first 8 rows of every slot of an 8-dot font.
  void Build(const TFontImage& font8);
  const uint8_t* Columns(uint8_t code) const { return &columns_[static_cast<size_t>(code) * 8]; }

 private:
  std::array<uint8_t, 2048> columns_{};
};

// What the translation of a job's lines looks at.
struct TTranslation {
  uint16_t Emulation = 0;
  const TCharBitSet* ChangedScreenChars = nullptr;  // 9-pin: characters sent as bit images
  const TNinePinGlyphs* NinePin = nullptr;
  TCharBitSet LaserJetCharSet;       // LaserJet: characters sent as rasters
  TPrinterGlyphs* Glyphs = nullptr;  // their glyphs
  // The rasters made beforehand (PrepareRasters), so that sending a line converts nothing.
  const std::array<std::string, 256>* Rasters = nullptr;
};

// The raster sequence of every glyph, by code (empty for codes without one).
void PrepareRasters(TPrinterGlyphs& glyphs, std::array<std::string, 256>& rasters);

// ESC "K" 08h 00h and the 8 column bytes of code.
std::string NinePinImage(const TNinePinGlyphs& glyphs, uint8_t code);
// The raster graphics of one glyph, printed in place of a character.
std::string LaserJetRaster(const TPrinterGlyph& glyph);
// The soft-font header and every glyph as a soft-font character (font ID 10).
std::string SoftFontDownload(TPrinterGlyphs& glyphs);

// Appends line with every redrawn character replaced by its image (no line end).
void TranslateLine(std::string_view line, const TTranslation& translation, std::string& out);

}  // namespace quill
