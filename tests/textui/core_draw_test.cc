// Drawing: frames, titles, icons, Z-order clipping, shadows and small screens.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using testing::ScreenColours;
using testing::ScreenShows;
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
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "╔═[■]════ Test ══3═[↑]═╗",
                              "║                      ║",
                              "║                      ║",
                              "║                      ║",
                              "║                      ║",
                              "╚═════════════════════─┘",
                          }));
  // Frame active (f), icons and the resize corner in the icon colour (i), title in the frame
  // colour, interior in the window's normal text colour (n), the shadow (s) on the desktop (d).
  EXPECT_TRUE(ScreenColours(t, 0, 1,
                            {
                                "fffiffffffffffffffffifffdd",
                                "fnnnnnnnnnnnnnnnnnnnnnnfss",
                                "fnnnnnnnnnnnnnnnnnnnnnnfss",
                                "fnnnnnnnnnnnnnnnnnnnnnnfss",
                                "fnnnnnnnnnnnnnnnnnnnnnnfss",
                                "ffffffffffffffffffffffiiss",
                                "ddssssssssssssssssssssssss",
                            },
                            {{'f', 0x1F}, {'i', 0x1A}, {'n', 0x1E}, {'s', 0x08}, {'d', 0x71}}));
}

TEST(CoreDraw, PassiveWindowHasSingleFrameWithoutIcons) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 20, 5), "Back", 1));
  TProgram::deskTop->Insert(NewWindow(TRect(40, 0, 60, 5), "Front", 2));
  t.Run();
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "┌────── Back 1─────┐░░░░░░░░░░░░░░░░░░░░╔═[■]═ Front 2═[↑]═╗",
                              "│                  │░░░░░░░░░░░░░░░░░░░░║                  ║",
                              "│                  │░░░░░░░░░░░░░░░░░░░░║                  ║",
                              "│                  │░░░░░░░░░░░░░░░░░░░░║                  ║",
                              "└──────────────────┘░░░░░░░░░░░░░░░░░░░░╚═════════════════─┘",
                          }));
  EXPECT_EQ(t.Attr(0, 1), 0x17);
  EXPECT_EQ(t.Attr(40, 1), 0x1F);
}

TEST(CoreDraw, FrontWindowHidesTheOneBehindAndCastsAShadow) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 30, 10), "A", 1, 'a'));
  TProgram::deskTop->Insert(NewWindow(TRect(10, 3, 25, 8), "B", 2, 'b'));
  t.Run();
  // B covers part of A's interior; A, behind, has the single frame.
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "┌──────────── A ───────1─────┐░░",
                              "│aaaaaaaaaaaaaaaaaaaaaaaaaaaa│░░",
                              "│aaaaaaaaaaaaaaaaaaaaaaaaaaaa│░░",
                              "│aaaaaaaaa╔═[■]═══2═[↑]═╗aaaa│░░",
                              "│aaaaaaaaa║bbbbbbbbbbbbb║aaaa│░░",
                              "│aaaaaaaaa║bbbbbbbbbbbbb║aaaa│░░",
                              "│aaaaaaaaa║bbbbbbbbbbbbb║aaaa│░░",
                              "│aaaaaaaaa╚════════════─┘aaaa│░░",
                              "│aaaaaaaaaaaaaaaaaaaaaaaaaaaa│░░",
                              "└────────────────────────────┘░░",
                              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                          }));
  // Shadows (s): two columns right of a window from its second row down to one row below it
  // (the first row casts none), and a bottom row from two columns in from its left edge. B's
  // darkens A's interior, A's the background beside it. A's frame is passive (p).
  EXPECT_TRUE(ScreenColours(
      t, 0, 1,
      {
          "ppppppppppppppppppppppppppppppdd",
          "pnnnnnnnnnnnnnnnnnnnnnnnnnnnnpss",
          "pnnnnnnnnnnnnnnnnnnnnnnnnnnnnpss",
          "pnnnnnnnnnfffifffffffifffnnnnpss",
          "pnnnnnnnnnfnnnnnnnnnnnnnfssnnpss",
          "pnnnnnnnnnfnnnnnnnnnnnnnfssnnpss",
          "pnnnnnnnnnfnnnnnnnnnnnnnfssnnpss",
          "pnnnnnnnnnfffffffffffffiissnnpss",
          "pnnnnnnnnnnnsssssssssssssssnnpss",
          "ppppppppppppppppppppppppppppppss",
          "ddssssssssssssssssssssssssssssss",
      },
      {{'p', 0x17}, {'f', 0x1F}, {'i', 0x1A}, {'n', 0x1E}, {'s', 0x08}, {'d', 0x71}}));
}

TEST(CoreDraw, ClosingTheFrontWindowUncoversWhatWasBehind) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 30, 10), "A", 1, 'a'));
  TProgram::deskTop->Insert(NewWindow(TRect(10, 3, 25, 8), "B", 2, 'b'));
  t.app.PutEvent(TEvent::Command(cmClose));
  t.Run();
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "╔═[■]════════ A ═══════1═[↑]═╗░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░",
                              "╚═══════════════════════════─┘░░",
                              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                          }));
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
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "╔═[■]1═[↑]═╗░░",
                              "║xxxxxxxxxxx░░",
                              "║xxxxxxxxxxx░░",
                              "║xxxxxxxxxxx░░",
                              "╚xxxxxxxxxxx░░",
                              "░░░░░░░░░░░░░░",
                          }));
}

TEST(CoreDraw, SmallScreenClipsWithoutHarm) {
  THeadlessApp<> t(30, 8);
  TProgram::deskTop->Insert(NewWindow(TRect(20, 2, 60, 20), "Wide", 1, 'w'));
  t.Run();
  EXPECT_EQ(t.Row(7).size(), 30u);
  EXPECT_TRUE(ScreenShows(t, 0, 0,
                          {
                              "                              ",
                              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░╔═[■]═════",
                              "░░░░░░░░░░░░░░░░░░░░║wwwwwwwww",
                              "░░░░░░░░░░░░░░░░░░░░║wwwwwwwww",
                              "░░░░░░░░░░░░░░░░░░░░║wwwwwwwww",
                              "                              ",
                          }));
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
