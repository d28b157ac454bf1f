#include "print/printer_driver.h"

#include <algorithm>

#include "print/print_settings.h"

namespace quill {

namespace {

void PutWord(std::string& out, unsigned v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void PutEsc(std::string& out, std::string_view sequence) {
  out.push_back(kEsc);
  out.append(sequence);
}

// The 64-byte bitmap font header, most significant byte first.
std::string SoftFontHeader(int cellWidth, int cellHeight) {
  std::string h;
  PutWord(h, 64);  // descriptor size
  h.push_back(0);  // bitmap format
  h.push_back(2);  // 256 characters
  PutWord(h, 0);   // style high byte, reserved
  PutWord(h, 35);  // baseline position
  PutWord(h, static_cast<unsigned>(cellWidth));
  PutWord(h, static_cast<unsigned>(cellHeight));
  h.push_back(0);   // portrait
  h.push_back(0);   // fixed spacing
  PutWord(h, 277);  // symbol set
  PutWord(h, 120);  // pitch in quarter dots
  PutWord(h, 200);  // height in quarter dots
  PutWord(h, 0);    // x-height
  PutWord(h, 0);    // width type, style low byte
  h.push_back(0);   // stroke weight
  h.push_back(1);   // typeface low byte
  h.append(4, '\0');
  h.push_back(static_cast<char>(0xFB));  // underline distance -5
  h.push_back(0);                        // underline height
  h.append(16, '\0');
  h += "COURIER 12      ";
  return h;
}

// The 16-byte character descriptor of a glyph of that size.
std::string CharacterDescriptor(int width, int height) {
  std::string d = {'\x04', '\x00', '\x0E', '\x01', '\x00', '\x00'};
  PutWord(d, 0);   // left offset
  PutWord(d, 40);  // top offset
  PutWord(d, static_cast<unsigned>(width));
  PutWord(d, static_cast<unsigned>(height));
  PutWord(d, 120);  // delta X in quarter dots
  return d;
}

}  // namespace

void TNinePinGlyphs::Build(const TFontImage& font8) {
  columns_.fill(0);
  for (int code = 0; code < 256; ++code) {
    const uint8_t* rows = &font8[static_cast<size_t>(code) * kFontSlotSize];
    uint8_t* cols = &columns_[static_cast<size_t>(code) * 8];
    for (int r = 0; r < 8; ++r)
      for (int n = 0; n < 8; ++n)
        if (rows[r] & (0x80u >> n)) cols[n] |= static_cast<uint8_t>(0x80u >> r);
  }
}

std::string NinePinImage(const TNinePinGlyphs& glyphs, uint8_t code) {
  std::string s = {kEsc, 'K', '\x08', '\x00'};
  s.append(reinterpret_cast<const char*>(glyphs.Columns(code)), 8);
  return s;
}

std::string LaserJetRaster(const TPrinterGlyph& glyph) {
  constexpr int kRise = 36;  // dots from the print position up to the glyph's top row
  std::string s;
  PutEsc(s, "*t300R");
  PutEsc(s, "*b0M");
  PutEsc(s, "*p-" + std::to_string(kRise) + "Y");
  PutEsc(s, "*r1A");
  const int rowBytes = glyph.RowBytes();
  const std::string rowCommand = "*b" + std::to_string(rowBytes) + "W";
  for (int row = 0; row < glyph.Height; ++row) {
    PutEsc(s, rowCommand);
    s.append(reinterpret_cast<const char*>(&glyph.Bits[static_cast<size_t>(row) * rowBytes]),
             static_cast<size_t>(rowBytes));
  }
  PutEsc(s, "*rB");
  s.push_back(' ');
  // Back to the line: the rows moved the cursor down by one dot each.
  const int back = glyph.Height - kRise;
  PutEsc(s, std::string("*p") + (back >= 0 ? "-" : "+") + std::to_string(std::abs(back)) + "Y");
  return s;
}

std::string SoftFontDownload(TPrinterGlyphs& glyphs) {
  int cellWidth = 30, cellHeight = kGlyphHeight;
  for (int i = 0; i < glyphs.Count(); ++i) {
    cellWidth = std::max<int>(cellWidth, glyphs.GlyphAt(i)->Width);
    cellHeight = std::max<int>(cellHeight, glyphs.GlyphAt(i)->Height);
  }
  std::string s;
  PutEsc(s, "*c" + std::to_string(kSoftFontId) + "D");
  PutEsc(s, ")s64W");
  s += SoftFontHeader(cellWidth, cellHeight);
  for (int i = 0; i < glyphs.Count(); ++i) {
    const TPrinterGlyph& g = *glyphs.GlyphAt(i);
    PutEsc(s, "*c" + std::to_string(g.Code) + "E");
    // The descriptor and the bitmap, as many bytes as announced.
    PutEsc(s, "(s" + std::to_string(16 + g.Bits.size()) + "W");
    s += CharacterDescriptor(g.Width, g.Height);
    s.append(reinterpret_cast<const char*>(g.Bits.data()), g.Bits.size());
  }
  return s;
}

void PrepareRasters(TPrinterGlyphs& glyphs, std::array<std::string, 256>& rasters) {
  for (std::string& r : rasters) r.clear();
  for (int i = 0; i < glyphs.Count(); ++i)
    rasters[glyphs.GlyphAt(i)->Code] = LaserJetRaster(*glyphs.GlyphAt(i));
}

void TranslateLine(std::string_view line, const TTranslation& t, std::string& out) {
  const bool laser = t.Emulation == kEmulationLaserJet;
  for (char c : line) {
    const auto code = static_cast<uint8_t>(c);
    if (laser && t.Rasters && t.LaserJetCharSet.Has(code) && !(*t.Rasters)[code].empty()) {
      out += (*t.Rasters)[code];
      continue;
    }
    if (laser && t.Glyphs && t.LaserJetCharSet.Has(code)) {
      if (const TPrinterGlyph* g = t.Glyphs->Find(code)) {
        out += LaserJetRaster(*g);
        continue;
      }
    } else if (!laser && t.ChangedScreenChars && t.NinePin && t.ChangedScreenChars->Has(code)) {
      out += NinePinImage(*t.NinePin, code);
      continue;
    }
    out.push_back(c);
  }
}

}  // namespace quill
