// The printer-character editor driven headlessly: its model, the character-cell screen, keys
// and mouse, and the character-set file it leaves.
#include "print/glyph_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "print/charset_file.h"
#include "tests/print/print_test_support.h"
#include "tests/textui/dialog_test_support.h"

namespace quill {
namespace {

using testing::THeadlessApp;

std::vector<std::string> Rows(const THeadlessApp<>& h, int from, int count) {
  std::vector<std::string> out;
  for (int r = from; r < from + count; ++r) out.push_back(Cp437StringToUtf8(h.Row(r)));
  return out;
}

TFontImage ScreenFont() {
  TFontImage font{};
  // 'A' in a 16-row cell: a frame of the 8 x 16 dots.
  for (int r = 0; r < 16; ++r) font['A' * 32 + r] = (r == 0 || r == 15) ? 0xFF : 0x81;
  return font;
}

TEST(GlyphEditorModel, EditsGoIntoTheWorkingCopyOnly) {
  TPrinterGlyphs glyphs;
  TPrinterGlyph old('B', kGlyphWidth, kGlyphHeight);
  old.SetDot(5, 5, true);
  glyphs.Put(old);
  const TFontImage font = ScreenFont();
  TGlyphEditorModel m(glyphs, font, 16);
  EXPECT_EQ(m.Current(), 0);
  m.Select('A');
  EXPECT_FALSE(m.HasGlyph('A'));
  m.SetDot(0, 0, true);
  EXPECT_TRUE(m.Changed());
  EXPECT_TRUE(m.HasGlyph('A'));
  m.Select('B');  // 'A' goes into the working copy
  EXPECT_TRUE(m.Bitmap().Dot(5, 5));
  m.Clear();  // "Löschen": 'B' has no printer character any more
  EXPECT_FALSE(m.HasGlyph('B'));
  EXPECT_FALSE(m.Bitmap().Dot(5, 5));
  m.RestoreOld();  // "Altes Zeichen": back as it was
  EXPECT_TRUE(m.Bitmap().Dot(5, 5));
  EXPECT_TRUE(m.HasGlyph('B'));
  ASSERT_EQ(glyphs.Count(), 1);  // nothing reaches the printer characters before OK
  m.Commit();
  ASSERT_EQ(glyphs.Count(), 2);
  EXPECT_TRUE(glyphs.Find('A')->Dot(0, 0));
}

TEST(GlyphEditorModel, ScreenGlyphScaledNearestNeighbour) {
  TPrinterGlyphs glyphs;
  const TFontImage font = ScreenFont();
  TGlyphEditorModel m(glyphs, font, 16);
  m.Select('A');
  m.TakeScreenGlyph();
  EXPECT_TRUE(m.Changed());
  const TPrinterGlyph& g = m.Bitmap();
  // Row i comes from screen row i * 16 / 50, column j from dot j * 8 / 24.
  for (int j = 0; j < kGlyphWidth; ++j) {
    EXPECT_TRUE(g.Dot(0, j));
    EXPECT_TRUE(g.Dot(3, j));                       // 3 * 16 / 50 = 0
    EXPECT_EQ(g.Dot(4, j), j < 3 || j >= 21) << j;  // screen row 1: only its outer dots
    EXPECT_TRUE(g.Dot(49, j));                      // screen row 15
  }
}

TEST(GlyphEditorModel, CopyAndPaste) {
  TPrinterGlyphs glyphs;
  const TFontImage font{};
  TGlyphEditorModel m(glyphs, font, 16);
  EXPECT_FALSE(m.CanPaste());
  m.Select('x');
  m.SetDot(1, 2, true);
  m.Copy();
  m.Select('y');
  EXPECT_FALSE(m.Bitmap().Dot(1, 2));
  m.Paste();
  EXPECT_TRUE(m.Bitmap().Dot(1, 2));
  EXPECT_EQ(m.Bitmap().Code, 'y');
  m.Commit();
  EXPECT_TRUE(glyphs.Find('x') && glyphs.Find('y'));
}

class GlyphEditorScreen : public ::testing::Test {
 protected:
  void Type(TKeyCode k, int times = 1) {
    for (int i = 0; i < times; ++i) h.Key(k);
  }
  THeadlessApp<> h;
  TPrinterGlyphs glyphs;
  TFontImage font = ScreenFont();
};

TEST_F(GlyphEditorScreen, CharacterCellRendering) {
  TPrinterGlyph a('A', kGlyphWidth, kGlyphHeight);
  for (int r = 0; r < kGlyphHeight; ++r) a.SetDot(r, r * kGlyphWidth / kGlyphHeight, true);
  for (int c = 0; c < kGlyphWidth; ++c) a.SetDot(49, c, true);
  glyphs.Put(a);
  Type(kbAltZ);     // the character table
  Type(kbDown, 2);  // row 2: the codes from 64
  Type(kbRight);    // 'A'
  Type(kbAltB);     // back into the bitmap
  std::vector<std::string> rows;
  h.Checkpoint([&] { rows = Rows(h, 0, 25); });
  h.Key(kbEsc);
  EXPECT_FALSE(RunPrinterFontEditor(glyphs, font, 16));
  // The bitmap shows its dots in the characters themselves (half blocks), the colours add
  // the grid of 10 x 10 blocks and the cursor.
  const std::vector<std::string> expected = {
      " Bitmap ▀                                  Druckerzeichensatz verändern         ",
      "        ▀▄                                                                      ",
      "         ▀▄                       Zeichensatz                                   ",
      "          ▀▄                       ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼              ",
      "           ▀▄                      !\"#$%&'()*+,-./0123456789:;<=>?              ",
      "            ▀▄                    @ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_              ",
      "             ▀▄                   `abcdefghijklmnopqrstuvwxyz{|}~⌂              ",
      "       1      ▀▄                  ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ              ",
      "       2       ▀▄                 áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐              ",
      "                ▀▄                └┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀              ",
      "                 ▀▄               αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■               ",
      "                  ▀▄                                                            ",
      "                   ▀▄             Zeichen: A Dezimal: 065 Hex: 41               ",
      "                    █                                                           ",
      "                     █            Zeichenhöhe (12 CPI):            OK         ▄ ",
      "                      █                                     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ",
      "                       █                                         Abbruch      ▄ ",
      "       3                █                           ─ 1,2   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ",
      "                         █           ▄▀▀▄                   Bildschirmzeichen ▄ ",
      "                          █         ▄█▄▄█▄ ▄▀▀▀▄█           ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ",
      "                           █        █    █ ▀▄▄▄ █   ─ 3       Altes Zeichen   ▄ ",
      "       4                    █                   █   ─ 4     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ",
      "                             █                                   Löschen      ▄ ",
      "                              █                             ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ",
      "        ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█  Druckerzeichen verändern                      ",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(GlyphEditorScreen, KeysDrawDotsAndOkKeepsThem) {
  Type(kbAltZ);
  Type(kbDown, 2);
  Type(kbRight, 2);  // 'B'
  Type(kbAltB);
  h.Key(kbSpace);  // the dot at the top left
  Type(kbDown, 3);
  Type(kbRight, 2);
  h.Key(kbSpace);  // row 3, column 2
  h.Key(kbSpace);  // and off again
  h.Key(kbRight);
  h.Key(kbSpace);  // row 3, column 3
  h.Key(kbEnter);  // Enter closes like OK
  EXPECT_TRUE(RunPrinterFontEditor(glyphs, font, 16));
  ASSERT_EQ(glyphs.Count(), 1);
  const TPrinterGlyph& b = *glyphs.Find('B');
  EXPECT_TRUE(b.Dot(0, 0));
  EXPECT_FALSE(b.Dot(3, 2));
  EXPECT_TRUE(b.Dot(3, 3));
  int dots = 0;
  for (uint8_t byte : b.Bits) dots += __builtin_popcount(byte);
  EXPECT_EQ(dots, 2);
}

TEST_F(GlyphEditorScreen, MouseSetsWithTheLeftButtonAndClearsWithTheRight) {
  // The bitmap's dots begin at column 8; each cell holds two rows.
  h.Drag(8, 2, 12, 2);  // rows 4 and 5, columns 0 to 4
  h.Press(10, 2, mbRightButton);
  h.Release(10, 2, mbRightButton);
  h.Key(kbEnter);
  EXPECT_TRUE(RunPrinterFontEditor(glyphs, font, 16));
  const TPrinterGlyph& g = *glyphs.Find(0);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(g.Dot(4, c), c != 2) << c;
    EXPECT_EQ(g.Dot(5, c), c != 2) << c;
  }
  EXPECT_FALSE(g.Dot(3, 0));
  EXPECT_FALSE(g.Dot(6, 0));
}

TEST_F(GlyphEditorScreen, ButtonsAndCancel) {
  TPrinterGlyph old('A', kGlyphWidth, kGlyphHeight);
  old.SetDot(10, 10, true);
  glyphs.Put(old);
  Type(kbAltZ);
  Type(kbDown, 2);
  Type(kbRight);  // 'A', which has a glyph
  Type(kbAltL);   // "Löschen"
  Type(kbAltZ);
  Type(kbRight);  // 'B'
  Type(kbAltI);   // "Bildschirmzeichen": the screen font has no dots for 'B'
  Type(kbLeft);   // back to 'A', whose glyph is gone
  bool aGone = false;
  h.Checkpoint([&] { aGone = h.Attr(34 + 1, 5) != glyphcolor::kTableGlyph; });
  Type(kbAltA);  // "Altes Zeichen" brings it back
  Type(kbEsc);   // but Abbruch drops everything
  EXPECT_FALSE(RunPrinterFontEditor(glyphs, font, 16));
  EXPECT_TRUE(aGone);
  ASSERT_EQ(glyphs.Count(), 1);
  EXPECT_TRUE(glyphs.Find('A')->Dot(10, 10));
}

TEST_F(GlyphEditorScreen, CopyPasteAndTheFile) {
  Type(kbAltZ);
  Type(kbDown, 2);
  Type(kbRight);  // 'A'
  Type(kbAltI);   // its screen glyph
  Type(kbAltB);
  h.Key(kbCtrlIns);
  Type(kbAltZ);
  Type(kbRight);  // 'B'
  Type(kbAltB);
  h.Key(kbShiftIns);
  h.Key(kbEnter);
  EXPECT_TRUE(RunPrinterFontEditor(glyphs, font, 16));
  ASSERT_EQ(glyphs.Count(), 2);
  EXPECT_EQ(glyphs.Find('A')->Bits, glyphs.Find('B')->Bits);
  EXPECT_TRUE(glyphs.Find('B')->Dot(0, 0));
  // What OK left goes into the character-set file and comes back from it.
  const std::string dir = store_test::MakeScratchDir();
  TScreenFonts fonts;
  int err = 0;
  ASSERT_TRUE(WriteCharSetFile(dir + "/QUILL.FON", fonts, glyphs, err));
  TPrinterGlyphs read;
  ASSERT_EQ(ReadCharSetFile(dir + "/QUILL.FON", fonts, read), TCharSetRead::Ok);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(*read.Find('A'), *glyphs.Find('A'));
  std::filesystem::remove_all(dir);
}

TEST_F(GlyphEditorScreen, TallScreensShowOneDotPerRow) {
  THeadlessApp<> tall(100, 52);
  tall.Key(kbSpace);
  tall.Key(kbDown);
  tall.Key(kbRight);
  tall.Key(kbSpace);
  std::string row0, row1;
  tall.Checkpoint([&] {
    row0 = Cp437StringToUtf8(tall.Text(7, 0, 8));
    row1 = Cp437StringToUtf8(tall.Text(7, 1, 8));
  });
  tall.Key(kbEnter);
  EXPECT_TRUE(RunPrinterFontEditor(glyphs, font, 16));
  EXPECT_EQ(row0, " ██     ");
  EXPECT_EQ(row1, "   ██   ");
  EXPECT_TRUE(glyphs.Find(0)->Dot(1, 1));
}

}  // namespace
}  // namespace quill
