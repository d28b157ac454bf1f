// Drawing: frames, titles, icons, Z-order clipping, shadows and small screens.
#include <gtest/gtest.h>

#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using testing::THeadlessApp;

TEST(CoreDraw, EmptyDesktopShowsPatternInBackgroundColour) {
  THeadlessApp<> t;
  t.Run();
  for (int y = 1; y < 24; ++y) ASSERT_EQ(t.Row(y), std::string(80, '\xB0')) << y;
  EXPECT_EQ(t.Attrs(0, 1, 3), "717171");
  // Empty menu bar and status line in the menu colour.
  EXPECT_EQ(t.Row(0), std::string(80, ' '));
  EXPECT_EQ(t.Attr(0, 0), 0x70);
  EXPECT_EQ(t.Attr(79, 24), 0x70);
}

TEST(CoreDraw, ActiveWindowHasDoubleFrameTitleNumberAndIcons) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 24, 6), "Test", 3));
  t.Run();
  // Desktop row 0 is screen row 1.
  EXPECT_EQ(t.Text(0, 1, 24),
            "\xC9\xCD[\xFE]\xCD\xCD\xCD\xCD Test \xCD\xCD"
            "3\xCD[\x18]\xCD\xBB");
  EXPECT_EQ(t.Text(0, 2, 24), "\xBA                      \xBA");
  EXPECT_EQ(t.Text(0, 6, 24),
            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "\xCD\xC4\xD9");
  // Frame active 0x1F, close mark in the icon colour 0x1A, title in the frame colour.
  EXPECT_EQ(t.Attrs(0, 1, 5), "1F1F1F1A1F");
  EXPECT_EQ(t.Attrs(9, 1, 4), "1F1F1F1F");
  // Interior: the window's normal text colour.
  EXPECT_EQ(t.Attr(5, 3), 0x1E);
}

TEST(CoreDraw, PassiveWindowHasSingleFrameWithoutIcons) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 20, 5), "Back", 1));
  TProgram::deskTop->Insert(NewWindow(TRect(40, 0, 60, 5), "Front", 2));
  t.Run();
  EXPECT_EQ(t.Text(0, 1, 20), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4 Back 1\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(t.Text(0, 5, 20),
            "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(t.Attr(0, 1), 0x17);
  EXPECT_EQ(t.Attr(40, 1), 0x1F);
}

TEST(CoreDraw, FrontWindowHidesTheOneBehindAndCastsAShadow) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 30, 10), "A", 1, 'a'));
  TProgram::deskTop->Insert(NewWindow(TRect(10, 3, 25, 8), "B", 2, 'b'));
  t.Run();
  // Screen row 6 = desktop row 5: A's interior, B's frame and interior, then A again.
  EXPECT_EQ(t.Text(0, 6, 31),
            "\xB3"
            "aaaaaaaaa\xBA"
            "bbbbbbbbbbbbb\xBA"
            "aaaa\xB3\xB0");
  // Shadow: two columns right of B, from B's second row down to one row below it.
  EXPECT_EQ(t.Char(25, 6), 'a');
  EXPECT_EQ(t.Attr(25, 6), 0x08);
  EXPECT_EQ(t.Attr(26, 6), 0x08);
  EXPECT_EQ(t.Attr(27, 6), 0x1E);
  EXPECT_EQ(t.Attr(25, 4), 0x1E);  // first row of B casts no shadow to the right
  // Bottom shadow row starts two columns in from B's left edge.
  EXPECT_EQ(t.Attr(11, 9), 0x1E);
  EXPECT_EQ(t.Attr(12, 9), 0x08);
  EXPECT_EQ(t.Char(12, 9), 'a');
  // A's own shadow darkens the background beside it.
  EXPECT_EQ(t.Char(30, 3), 0xB0);
  EXPECT_EQ(t.Attr(30, 3), 0x08);
}

TEST(CoreDraw, ClosingTheFrontWindowUncoversWhatWasBehind) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 30, 10), "A", 1, 'a'));
  TProgram::deskTop->Insert(NewWindow(TRect(10, 3, 25, 8), "B", 2, 'b'));
  t.app.PutEvent(TEvent::Command(cmClose));
  t.Run();
  EXPECT_EQ(t.Text(0, 6, 31),
            "\xBA"
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaa\xBA\xB0");
  EXPECT_EQ(t.Attr(25, 6), 0x1E);
}

TEST(CoreDraw, ViewsAreClippedToTheirWindow) {
  THeadlessApp<> t;
  TWindow* w = new TWindow(TRect(0, 0, 12, 5), "W", 1);
  // A sub-view reaching far outside the window draws only inside it.
  w->Insert(new coretest::TFillView(TRect(1, 1, 40, 20), 'x'));
  TProgram::deskTop->Insert(w);
  t.Run();
  // The sub-view is in front of the frame, so it covers the frame's right and bottom parts
  // (the window number stays: it is in the top row).
  EXPECT_EQ(t.Text(0, 3, 14), "\xBAxxxxxxxxxxx\xB0\xB0");
  EXPECT_EQ(t.Text(0, 5, 13), "\xC8xxxxxxxxxxx\xB0");
}

TEST(CoreDraw, SmallScreenClipsWithoutHarm) {
  THeadlessApp<> t(30, 8);
  TProgram::deskTop->Insert(NewWindow(TRect(20, 2, 60, 20), "Wide", 1, 'w'));
  t.Run();
  EXPECT_EQ(t.Row(7).size(), 30u);
  EXPECT_EQ(t.Text(20, 3, 10), "\xC9\xCD[\xFE]\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(t.Text(20, 4, 10), "\xBAwwwwwwwww");
}

TEST(CoreDraw, TinyScreensDoNotCrash) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {5, 3}, {10, 2}, {80, 1}}) {
    THeadlessApp<> t(w, h);
    TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 20, 6), "T", 1));
    t.Key(kbF10);
    t.Key(kbEsc);
    t.Run();
    EXPECT_EQ(static_cast<int>(t.Row(0).size()), w);
  }
}

TEST(CoreDraw, PalettesFollowTheScreenMode) {
  struct Case {
    int mode;
    uint8_t background;
    uint8_t frameActive;
  };
  for (Case c : {Case{apColor, 0x71, 0x1F}, Case{apBlackWhite, 0x70, 0x0F},
                 Case{apMonochrome, 0x07, 0x0F}}) {
    THeadlessApp<> t;
    TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 20, 6), "T", 1));
    t.app.SetScreenMode(c.mode);
    t.Run();
    EXPECT_EQ(t.Attr(40, 10), c.background) << c.mode;
    EXPECT_EQ(t.Attr(0, 1), c.frameActive) << c.mode;
    TProgram::appPalette = apColor;
  }
}

TEST(CoreDraw, CursorFollowsTheFocusedView) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(5, 5, 30, 12), "C", 1);
  TProgram::deskTop->Insert(w);
  TView* inner = w->current;
  ASSERT_NE(inner, nullptr);
  inner->SetCursor(3, 2);
  inner->ShowCursor();
  t.Run();
  EXPECT_EQ(t.Screen().cursorShape, TCursorShape::Underline);
  EXPECT_EQ(t.Screen().cursorX, 5 + 1 + 3);
  EXPECT_EQ(t.Screen().cursorY, 1 + 5 + 1 + 2);
  // A window in front of the cursor cell hides the cursor.
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 40, 20), "Cover", 2));
  TProgram::deskTop->Insert(NewWindow(TRect(50, 0, 60, 8), "Other", 3));
  w->Select();
  inner->BlockCursor();
  t.Run();
  EXPECT_EQ(t.Screen().cursorShape, TCursorShape::Block);
}

}  // namespace
}  // namespace quill
