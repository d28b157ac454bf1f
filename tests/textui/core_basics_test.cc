// Geometry, draw buffer, command set, key helpers and palette mapping.
#include <gtest/gtest.h>

#include "tests/textui/core_test_util.h"
#include "textui/app_palette.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Pins down the small building blocks the text UI stands on: rectangle arithmetic, cell writing,
// command sets, Alt key translation and palettes. The first five tests call these directly and
// need no screen. The last one builds a headless application, because a view's colour is found by
// climbing through its owners up to the application palette. That test never runs the event loop;
// inserting the views is enough to link the chain.
TEST(CoreBasics, RectOperations) {
  TRect r(2, 3, 10, 8);
  EXPECT_EQ(r.Width(), 8);
  EXPECT_EQ(r.Height(), 5);
  EXPECT_TRUE(r.Contains({2, 3}));
  EXPECT_FALSE(r.Contains({10, 3}));  // b is exclusive
  EXPECT_FALSE(r.Contains({2, 8}));
  TRect m = r;
  EXPECT_EQ(m.Move(1, -1), TRect(3, 2, 11, 7));
  TRect g = r;
  EXPECT_EQ(g.Grow(1, 2), TRect(1, 1, 11, 10));
  TRect i = r;
  EXPECT_EQ(i.Intersect(TRect(5, 0, 20, 4)), TRect(5, 3, 10, 4));
  TRect none = r;
  EXPECT_TRUE(none.Intersect(TRect(20, 20, 30, 30)).IsEmpty());
  TRect u = r;
  EXPECT_EQ(u.Union(TRect(0, 5, 4, 12)), TRect(0, 3, 10, 12));
}

TEST(CoreBasics, DrawBufferStrings) {
  TDrawBuffer b;
  b.MoveChar(0, '.', 0x07, 10);
  // Each tilde switches between the two attributes and takes no cell. Writing starts with the low
  // byte 0x1E, so A and c, which follow an odd number of tildes, get the high byte 0x4F and b gets
  // 0x1E. The result 3 counts cells written, which leaves cell 4 as it was.
  EXPECT_EQ(b.MoveCStr(1, "~A~b~c~", 0x4F1E), 3);
  EXPECT_EQ(b[1].ch, 'A');
  EXPECT_EQ(b[1].attr, 0x4F);
  EXPECT_EQ(b[2].attr, 0x1E);
  EXPECT_EQ(b[3].attr, 0x4F);
  EXPECT_EQ(b[4].ch, '.');
  b.MoveChar(0, 0, 0x70, 2);  // attribute only
  EXPECT_EQ(b[1].ch, 'A');
  EXPECT_EQ(b[1].attr, 0x70);
  b.MoveChar(0, 'x', 0, 1);  // character only
  EXPECT_EQ(b[0].attr, 0x70);
  EXPECT_EQ(b.MoveStr(TDrawBuffer::kMaxWidth - 2, "abcd", 0x07), 2);  // clipped, no overrun
  EXPECT_EQ(b[TDrawBuffer::kMaxWidth - 1].ch, 'b');
  EXPECT_EQ(CStrLen("~D~atei"), 5);
  EXPECT_EQ(HotKey("\x99~f~fnen"), 'f');
  EXPECT_EQ(HotKey("keine"), 0);
}

TEST(CoreBasics, CommandSetCoversOnlyTheLowCodes) {
  TCommandSet s;
  EXPECT_FALSE(s.Has(5));
  EXPECT_TRUE(s.Has(256));  // codes above 255 are always enabled
  s += 5;
  s.EnableCmd(TCommandSet::Of({7, 8}));
  EXPECT_TRUE(s.Has(5) && s.Has(7) && s.Has(8));
  // Removing 5 and 8 from {5, 7, 8} must leave exactly {7}; the equality also shows that code 256
  // never entered the set.
  s.DisableCmd(TCommandSet::Of({5, 8}));
  EXPECT_EQ(s, TCommandSet::Of({7}));
  s -= 1000;  // ignored
  EXPECT_TRUE(s.Has(1000));
}

TEST(CoreBasics, AltCodesOfLetters) {
  struct Case {
    char c;
    TKeyCode code;
  };
  for (Case k : {Case{'a', kbAltA}, Case{'X', kbAltX}, Case{'z', kbAltZ}, Case{'1', kbAlt1},
                 Case{'9', kbAlt9}, Case{'0', kbAlt0}}) {
    EXPECT_EQ(GetAltCode(k.c), k.code) << k.c;
    // The way back loses case: 'a' gives kbAltA, which gives 'A', so the expectation upper-cases
    // the input.
    EXPECT_EQ(GetAltChar(k.code), HotUpper(static_cast<uint8_t>(k.c))) << k.c;
  }
  EXPECT_EQ(GetAltChar(kbF1), 0);
  EXPECT_EQ(GetAltChar(kbCtrlA), 0);  // has a character code
  EXPECT_EQ(HotUpper(0x84), 0x8E);    // ä -> Ä
}

TEST(CoreBasics, ApplicationPalettesAreCompleteAndReadable) {
  for (int which : {apColor, apBlackWhite, apMonochrome}) {
    const TPalette& p = AppPalette(which);
    ASSERT_EQ(p.size(), static_cast<size_t>(kAppPaletteSize));
    for (int i = 0; i < kAppPaletteSize; ++i) {
      uint8_t a = static_cast<uint8_t>(p[i]);
      // Text never disappears into its own background.
      EXPECT_NE(a >> 4, a & 0x0F) << which << " entry " << i + 1;
      // Roles count from 1 while the palette string counts from 0, hence i + 1.
      EXPECT_FALSE(AppPaletteRole(i + 1).empty());
    }
  }
  EXPECT_EQ(AppPalette(7), AppPalette(apColor));
  EXPECT_TRUE(AppPaletteRole(0).empty());
  EXPECT_TRUE(AppPaletteRole(168).empty());
}

TEST(CoreBasics, ColoursMapThroughTheOwnerChain) {
  THeadlessApp<> t;
  TWindow* w = new TWindow(TRect(0, 0, 20, 6), "P", 1);
  auto* v = new TView(TRect(1, 1, 5, 2));
  w->Insert(v);
  TProgram::deskTop->Insert(w);
  // A plain view passes its index to the window: window index 6 is application entry 13.
  EXPECT_EQ(v->MapColor(6), 0x1E);
  EXPECT_EQ(v->MapColor(9), kErrorAttr);  // beyond the window's 8 entries
  EXPECT_EQ(v->MapColor(0), kErrorAttr);
  // The new palette counts from the next lookup, without reinserting the window or its view.
  w->palette = wpGrayWindow;
  EXPECT_EQ(v->MapColor(6), 0x70);
  // Both bytes are mapped separately: low index 06 gives 0x70 and high index 02 gives 0x7F, joined
  // as 0x7F70.
  EXPECT_EQ(v->GetColor(0x0206), 0x7F70);
  // Dialog palettes point into the dialog blocks.
  TPalette d = DialogPalette(kBlueDialogBase);
  ASSERT_EQ(d.size(), 32u);
  EXPECT_EQ(static_cast<uint8_t>(d[1]), 129);
  EXPECT_EQ(static_cast<uint8_t>(d[5]), 133);
}

}  // namespace
}  // namespace quill
