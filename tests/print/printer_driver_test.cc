// The 9-pin bit images, the LaserJet rasters and soft font, and the translation of a line.
#include "print/printer_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "print/print_settings.h"

namespace quill {
namespace {

// Pins the exact bytes that the printer code produces: 9-pin column images made from font rows,
// LaserJet rasters and soft fonts, and lines in which some characters are replaced by such images.
// Each test fills its own font or glyph collection, runs the code and compares the result with
// escape sequences written out by hand through Esc. DiagonalGlyph supplies the usual LaserJet
// glyph, with one dot per row that moves sideways from row to row, so that shifted or swapped rows
// show up.
std::string Esc(const std::string& s) {
  return "\x1B" + s;
}

TPrinterGlyph DiagonalGlyph(uint8_t code) {
  TPrinterGlyph g(code, kGlyphWidth, kGlyphHeight);
  for (int row = 0; row < kGlyphHeight; ++row) g.SetDot(row, row % kGlyphWidth, true);
  return g;
}

TEST(NinePin, ColumnBytesFromTheFontRows) {
  // A font holds 32 bytes per character, one per row, with 0x80 as the leftmost dot. Build turns
  // this into one byte per column, with 0x80 as the top dot. Row 2 set across therefore gives 0x20
  // (0x80 >> 2) in all eight columns, and 0x10 in every row fills column 3.
  TFontImage font{};
  font['a' * 32 + 0] = 0x80;                              // only the top-left dot
  font['b' * 32 + 7] = 0x01;                              // only the bottom-right dot
  font['c' * 32 + 2] = 0xFF;                              // row 2 across
  for (int r = 0; r < 8; ++r) font['d' * 32 + r] = 0x10;  // column 3 down
  font['e' * 32 + 8] = 0xFF;                              // row 8 is not printed
  TNinePinGlyphs glyphs;
  glyphs.Build(font);
  auto columns = [&](uint8_t code) {
    // The length is given because column bytes may be zero, which would otherwise end the string
    // early.
    return std::string(reinterpret_cast<const char*>(glyphs.Columns(code)), 8);
  };
  EXPECT_EQ(columns('a'), std::string("\x80\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(columns('b'), std::string("\0\0\0\0\0\0\0\x01", 8));
  EXPECT_EQ(columns('c'), std::string(8, '\x20'));
  EXPECT_EQ(columns('d'), std::string("\0\0\0\xFF\0\0\0\0", 8));
  EXPECT_EQ(columns('e'), std::string(8, '\0'));
}

TEST(NinePin, OnlyRedrawnCharactersBecomeImages) {
  TFontImage font{};
  // A diagonal reads the same by rows and by columns, so the expected image bytes equal the font
  // rows.
  for (int r = 0; r < 8; ++r) font['x' * 32 + r] = static_cast<uint8_t>(0x80 >> r);
  TNinePinGlyphs glyphs;
  glyphs.Build(font);
  TCharBitSet changed;
  changed.Set('x');
  TTranslation t;
  t.Emulation = kEmulationNinePin;
  t.ChangedScreenChars = &changed;
  t.NinePin = &glyphs;
  std::string out;
  TranslateLine("AxB", t, out);
  EXPECT_EQ(out,
            "A" + Esc("K") + std::string("\x08\x00", 2) + "\x80\x40\x20\x10\x08\x04\x02\x01" + "B");
}

TEST(LaserJet, RasterOfOneGlyph) {
  const TPrinterGlyph g = DiagonalGlyph('Z');
  // The vertical moves must cancel out: 36 dots up, 50 rows down, then 14 up again, so that the
  // text after the glyph stays on its line.
  std::string expected = Esc("*t300R") + Esc("*b0M") + Esc("*p-36Y") + Esc("*r1A");
  for (int row = 0; row < kGlyphHeight; ++row) {
    expected += Esc("*b3W");
    expected.append(reinterpret_cast<const char*>(&g.Bits[row * 3]), 3);
  }
  expected += Esc("*rB") + " " + Esc("*p-14Y");
  EXPECT_EQ(LaserJetRaster(g), expected);
  // Each of the 50 rows takes 8 bytes, a 5-byte command and 3 bytes for 24 dots; the 1 is the
  // space after the raster.
  EXPECT_EQ(LaserJetRaster(g).size(), 7u + 5 + 7 + 5 + 50 * 8 + 4 + 1 + 7);
}

TEST(LaserJet, GlyphsReplaceTheirCharactersOnly) {
  TPrinterGlyphs glyphs;
  glyphs.Put(DiagonalGlyph('q'));
  TTranslation t;
  t.Emulation = kEmulationLaserJet;
  t.Glyphs = &glyphs;
  t.LaserJetCharSet = glyphs.Codes();
  std::string out;
  TranslateLine("aqb", t, out);
  EXPECT_EQ(out, "a" + LaserJetRaster(*glyphs.Find('q')) + "b");
  // Redrawn screen characters mean nothing to the LaserJet.
  TCharBitSet changed;
  changed.Set('a');
  t.ChangedScreenChars = &changed;
  out.clear();
  TranslateLine("a", t, out);
  EXPECT_EQ(out, "a");
}

TEST(LaserJet, SoftFontAnnouncesWhatItSends) {
  TPrinterGlyphs glyphs;
  glyphs.Put(DiagonalGlyph(200));
  glyphs.Put(DiagonalGlyph(65));
  const std::string s = SoftFontDownload(glyphs);
  const std::string header = Esc("*c10D") + Esc(")s64W");
  ASSERT_EQ(s.substr(0, header.size()), header);
  const std::string fontHeader = s.substr(header.size(), 64);
  // Three groups of 16 bytes and the 16-character name make up the 64 bytes announced. The first
  // two bytes, 0x0040, repeat that length.
  const std::string expectedHeader =
      std::string("\x00\x40\x00\x02\x00\x00\x00\x23\x00\x1E\x00\x32\x00\x00\x01\x15", 16) +
      std::string("\x00\x78\x00\xC8\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\xFB\x00", 16) +
      std::string(16, '\0') + "COURIER 12      ";
  EXPECT_EQ(fontHeader, expectedHeader);
  // Each character: its code, then exactly the 16 descriptor bytes and the 150 bitmap bytes
  // it announces, the descriptor giving the glyph's own 24 x 50 dots.
  const std::string descriptor =
      std::string("\x04\x00\x0E\x01\x00\x00\x00\x00\x00\x28\x00\x18\x00\x32\x00\x78", 16);
  size_t at = header.size() + 64;
  for (uint8_t code : {200, 65}) {  // collection order: the highest code first
    const std::string head = Esc("*c" + std::to_string(code) + "E") + Esc("(s166W");
    ASSERT_EQ(s.substr(at, head.size()), head) << int(code);
    at += head.size();
    EXPECT_EQ(s.substr(at, 16), descriptor);
    at += 16;
    const TPrinterGlyph& g = *glyphs.Find(code);
    EXPECT_EQ(s.substr(at, 150), std::string(g.Bits.begin(), g.Bits.end()));
    at += 150;
  }
  // Ending exactly at the size shows that nothing follows the last character.
  EXPECT_EQ(at, s.size());
}

TEST(LaserJet, OtherGlyphSizesKeepTheCommandsConsistent) {
  TPrinterGlyphs glyphs;
  TPrinterGlyph wide(7, 40, 30);
  wide.SetDot(0, 39, true);
  glyphs.Put(wide);
  const std::string raster = LaserJetRaster(wide);
  EXPECT_NE(raster.find(Esc("*b5W")), std::string::npos);
  // With 30 rows the moves are 36 up and 30 down, so the last one must go 6 down instead of up.
  EXPECT_EQ(raster.substr(raster.size() - 6), Esc("*p+6Y"));
  const std::string font = SoftFontDownload(glyphs);
  EXPECT_NE(font.find(Esc("(s166W")), std::string::npos);         // 16 + 5 x 30
  // The two commands before the font header take 6 bytes each, hence 12; the cell width is the
  // word at offset 8. The 24-dot glyphs above give 0x001E, 30, there.
  EXPECT_EQ(font.substr(12 + 8, 2), std::string("\x00\x28", 2));  // cell width 40
}

}  // namespace
}  // namespace quill
