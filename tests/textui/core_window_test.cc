// Windows: moving and resizing by mouse and keyboard, zoom, close, focus and numbers.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using coretest::TFillView;
using coretest::TRecordingApp;
using testing::ScreenColours;
using testing::ScreenShows;
using testing::THeadlessApp;

// The tests insert windows into the desktop of a headless application, queue mouse, key and
// command input, and compare bounds, focus and screen pictures after t.Run. Window bounds are
// relative to the desktop, whose row 0 is screen row 1, so a window at y 5 is drawn from screen
// row 6. Right and bottom edges are exclusive: TRect(10, 5, 30, 12) is 20 by 7 cells. The desktop
// is 80 by 23, and its Count includes the background, so one window gives 2. Run may be called
// repeatedly, each time continuing from the state left before.
TEST(CoreWindow, DragByTitleMovesWithinTheDesktop) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "M", 1, 'm');
  TProgram::deskTop->Insert(w);
  // Press on the title row (screen row 6), drag 5 right and 3 down.
  t.Press(15, 6);
  t.Move(17, 7);
  t.Move(20, 9);
  t.Release(20, 9);
  t.Run();
  // The pointer went from (15, 6) to (20, 9), so the origin moves by (5, 3) from (10, 5) to (15,
  // 8) and the size stays 20 by 7.
  EXPECT_EQ(w->GetBounds(), TRect(15, 8, 35, 15));
  EXPECT_TRUE(ScreenShows(t, 15, 9,
                          {
                              "╔═[■]═══ M ══1═[↑]═╗",
                              "║mmmmmmmmmmmmmmmmmm║",
                              "║mmmmmmmmmmmmmmmmmm║",
                              "║mmmmmmmmmmmmmmmmmm║",
                              "║mmmmmmmmmmmmmmmmmm║",
                              "║mmmmmmmmmmmmmmmmmm║",
                              "╚═════════════════─┘",
                          }));
  // The old place shows the background again.
  EXPECT_TRUE(ScreenShows(t, 10, 6, {"░░░░░░░░░░░░░░░░░░░░"}));
  // The colour is compared too, since a cell could show the right character in a wrong attribute.
  EXPECT_TRUE(ScreenColours(t, 10, 6, {"bbbbbbbbbbbbbbbbbbbb"}, {{'b', 0x71}}));
}

TEST(CoreWindow, DragKeepsTheTitleRowOnTheDesktop) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "M", 1);
  TProgram::deskTop->Insert(w);
  t.Drag(15, 6, 15, 0);  // onto the menu bar
  t.Run();
  // Following the pointer six rows up would give 5 - 6 = -1, which would hide the title row, so
  // the move stops at 0.
  EXPECT_EQ(w->origin.y, 0);
}

TEST(CoreWindow, DragCornerResizesWithTheMinimumSize) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "R", 1, 'r');
  TProgram::deskTop->Insert(w);
  // Lower-right corner: x 29, screen row 1 + 11.
  t.Drag(29, 12, 39, 16);
  t.Run();
  // The corner moved by (10, 4), so the right edge goes from 30 to 40 and the bottom from 12 to
  // 16, with the origin fixed.
  EXPECT_EQ(w->GetBounds(), TRect(10, 5, 40, 16));
  // The frame's right side moved out, and the interior grew with it.
  EXPECT_TRUE(ScreenShows(t, 10, 6,
                          {
                              "╔═[■]════════ R ═══════1═[↑]═╗",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "║rrrrrrrrrrrrrrrrrrrrrrrrrrrr║",
                              "╚═══════════════════════════─┘",
                          }));
  // The corner now lies at column 40 - 1 and screen row 16. Pulling it beyond the window's origin
  // asks for a negative size, which must end at the minimum.
  t.Drag(39, 16, 0, 0);
  t.Run();
  EXPECT_EQ(w->size, MinWinSize);
}

TEST(CoreWindow, KeyboardMoveAndResize) {
  // The second value of each pair is the shift state that goes with the key.
  struct Case {
    std::vector<std::pair<TKeyCode, uint16_t>> keys;
    TRect expected;
  };
  // Plain arrows move by one cell, arrows with either shift state resize by one. Home, End, PgUp
  // and PgDn go to the desktop's edges: for the 20 by 7 window the far corner is x = 80 - 20 = 60
  // and y = 23 - 7 = 16.
  const Case cases[] = {
      {{{kbRight, 0}, {kbRight, 0}, {kbDown, 0}, {kbEnter, 0}}, TRect(12, 6, 32, 13)},
      {{{kbRight, kbShift}, {kbDown, kbLeftShift}, {kbEnter, 0}}, TRect(10, 5, 31, 13)},
      {{{kbLeft, 0}, {kbUp, 0}, {kbEsc, 0}}, TRect(10, 5, 30, 12)},  // Esc restores
      {{{kbHome, 0}, {kbPgUp, 0}, {kbEnter, 0}}, TRect(0, 0, 20, 7)},
      {{{kbEnd, 0}, {kbPgDn, 0}, {kbEnter, 0}}, TRect(60, 16, 80, 23)},
  };
  for (const Case& c : cases) {
    // A new application for each case makes every case start from the same bounds.
    THeadlessApp<> t;
    TWindow* w = NewWindow(TRect(10, 5, 30, 12), "K", 1);
    TProgram::deskTop->Insert(w);
    // The command puts the window into keyboard dragging, so the keys queued after it steer the
    // window until Enter or Esc.
    t.app.PutEvent(TEvent::Command(cmResize));
    for (auto [k, s] : c.keys) t.Key(k, s);
    t.Run();
    EXPECT_EQ(w->GetBounds(), c.expected);
    // Both ways out, accepting and restoring, have to clear the dragging state.
    EXPECT_FALSE(w->GetState(sfDragging));
  }
}

TEST(CoreWindow, FrameIsSingleInTheDragColourWhileDragging) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "K", 1);
  TProgram::deskTop->Insert(w);
  t.app.PutEvent(TEvent::Command(cmResize));
  // The checkpoint runs while the drag is still waiting for keys. The picture has single lines and
  // no close or zoom icon.
  t.Checkpoint([&] {
    EXPECT_TRUE(ScreenShows(t, 10, 6,
                            {
                                "┌─────── K ──1─────┐",
                                "│                  │",
                                "│                  │",
                                "│                  │",
                                "│                  │",
                                "│                  │",
                                "└──────────────────┘",
                            }));
    EXPECT_TRUE(ScreenColours(t, 10, 6, {"dddddddddddddddddddd"}, {{'d', 0x1A}}));
    // The application reports the dragging context in place of the window's own while the drag
    // lasts.
    EXPECT_EQ(t.app.GetHelpCtx(), hcDragging);
  });
  // Without a key that ends it, the drag would still be in progress when the final picture is
  // compared.
  t.Key(kbEnter);
  t.Run();
  EXPECT_TRUE(ScreenShows(t, 10, 6,
                          {
                              "╔═[■]═══ K ══1═[↑]═╗",
                              "║                  ║",
                              "║                  ║",
                              "║                  ║",
                              "║                  ║",
                              "║                  ║",
                              "╚═════════════════─┘",
                          }));
}

TEST(CoreWindow, ZoomIconAndCommandToggleFullDesktop) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "Z", 1);
  TProgram::deskTop->Insert(w);
  // The right edge 30 is exclusive, so the corner is at column 29, "]" at 27 and the arrow at 26.
  t.Click(30 - 4, 6);  // the arrow of "[↑]"
  t.Run();
  EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
  EXPECT_TRUE(ScreenShows(
      t, 0, 1,
      {"╔═[■]═════════════════════════════════ Z ════════════════════════════════1═[↕]═╗"}));
  // Zooming a window that already fills the desktop brings back the bounds it had before, here
  // (10, 5, 30, 12), and the arrow changes back as well.
  t.app.PutEvent(TEvent::Command(cmZoom));
  t.Run();
  EXPECT_EQ(w->GetBounds(), TRect(10, 5, 30, 12));
  EXPECT_TRUE(ScreenShows(t, 10, 6, {"╔═[■]═══ Z ══1═[↑]═╗"}));
}

TEST(CoreWindow, DoubleClickOnTitleZooms) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "Z", 1);
  TProgram::deskTop->Insert(w);
  // The last argument marks the press as a double click. Column 15 is a plain line cell of the
  // title row, past the close icon at columns 12 to 14, so the icon does not take the press.
  t.display.PushMouse(TMouseAction::Press, 15, 6, mbLeftButton, 0, true);
  t.Release(15, 6);
  t.Run();
  EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
}

// Answers false for cmClose only, which is how a window vetoes its closing; other commands still
// get the answer of TWindow.
class TRefusingWindow : public TWindow {
 public:
  using TWindow::TWindow;
  bool Valid(uint16_t command) override { return command != cmClose && TWindow::Valid(command); }
};

TEST(CoreWindow, CloseIconClosesUnlessTheWindowRefuses) {
  THeadlessApp<> t;
  TWindow* keep = new TRefusingWindow(TRect(40, 2, 60, 10), "Keep", 2);
  TProgram::deskTop->Insert(keep);
  TWindow* w = NewWindow(TRect(10, 5, 30, 12), "C", 1);
  TProgram::deskTop->Insert(w);
  // The icon's middle cell is three columns from the window's left edge, 10 + 3 = 13.
  t.Click(13, 6);  // "■" of "[■]"
  t.Run();
  // Only the refusing window is left (and has become the current one).
  EXPECT_EQ(TProgram::deskTop->Count(), 2);
  // Closing the current window must hand the selection on to the one that remains.
  EXPECT_EQ(TProgram::deskTop->current, keep);
  EXPECT_TRUE(ScreenShows(t, 10, 6,
                          {
                              "░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░",
                              "░░░░░░░░░░░░░░░░░░░░",
                          }));
  // The same icon cell on the refusing window: column 40 + 3, desktop row 2, which is screen row
  // 3.
  t.Click(43, 3);
  t.Run();
  EXPECT_EQ(TProgram::deskTop->Count(), 2);
}

TEST(CoreWindow, ReleasingOutsideTheCloseIconKeepsTheWindow) {
  THeadlessApp<> t;
  TProgram::deskTop->Insert(NewWindow(TRect(10, 5, 30, 12), "C", 1));
  // The press alone must not close anything: the icon changes while the pointer is on it and
  // changes back when the pointer leaves, and the release decides.
  t.Press(13, 6);
  t.Checkpoint([&] { EXPECT_TRUE(ScreenShows(t, 10, 6, {"╔═[☼]═══ C ══1═[↑]═╗"})); });
  t.Move(20, 10);
  t.Checkpoint([&] { EXPECT_TRUE(ScreenShows(t, 10, 6, {"╔═[■]═══ C ══1═[↑]═╗"})); });
  t.Release(20, 10);
  t.Run();
  EXPECT_EQ(TProgram::deskTop->Count(), 2);
}

TEST(CoreWindow, ClickOnABackWindowBringsItToTheFront) {
  THeadlessApp<> t;
  TWindow* a = NewWindow(TRect(0, 0, 30, 10), "A", 1, 'a');
  TWindow* b = NewWindow(TRect(10, 3, 40, 15), "B", 2, 'b');
  TProgram::deskTop->Insert(a);
  TProgram::deskTop->Insert(b);
  // The window inserted last lies in front and is current.
  EXPECT_EQ(TProgram::deskTop->current, b);
  // This is desktop row 2, above b's first row 3 and left of its column 10, so the click can only
  // hit a.
  t.Click(2, 3);
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, a);
  EXPECT_EQ(TProgram::deskTop->First(), a);
  EXPECT_TRUE(a->GetState(sfActive));
  EXPECT_FALSE(b->GetState(sfActive));
  // The picture shows the effect on both frames: a has the double frame with icons, while b, now
  // inactive, has single lines without icons and is covered where the two overlap.
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "╔═[■]════════ A ═══════1═[↑]═╗░░░░░░░░░░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░░░░░░░░░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║░░░░░░░░░░░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║───2─────┐░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbb│░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbb│░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbb│░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbb│░",
                              "║aaaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbb│░",
                              "╚═══════════════════════════─┘bbbbbbbbb│░",
                              "░░░░░░░░░░│bbbbbbbbbbbbbbbbbbbbbbbbbbbb│░",
                              "░░░░░░░░░░│bbbbbbbbbbbbbbbbbbbbbbbbbbbb│░",
                              "░░░░░░░░░░│bbbbbbbbbbbbbbbbbbbbbbbbbbbb│░",
                              "░░░░░░░░░░│bbbbbbbbbbbbbbbbbbbbbbbbbbbb│░",
                          }));
}

TEST(CoreWindow, TabMovesTheFocusBetweenSubViews) {
  THeadlessApp<> t;
  TWindow* w = new TWindow(TRect(0, 0, 40, 10), "Tab", 1);
  auto* first = new TFillView(TRect(1, 1, 10, 2), '1');
  auto* second = new TFillView(TRect(1, 2, 10, 3), '2');
  w->Insert(first);
  w->Insert(second);
  TProgram::deskTop->Insert(w);
  // Sets a known starting point, so the test does not depend on which view the insertions left
  // current.
  w->SetCurrent(first, TSelectMode::normalSelect);
  // Tab takes the focus from the first view to the second, which gets "x"; Shift+Tab takes it
  // back, so "y" goes to the first.
  t.Key(kbTab);
  t.Key('x');
  t.Key(kbShiftTab);
  t.Key('y');
  t.Run();
  EXPECT_EQ(second->typed, "x");
  EXPECT_EQ(first->typed, "y");
}

TEST(CoreWindow, NextAndPrevCycleTheWindows) {
  THeadlessApp<> t;
  TWindow* a = NewWindow(TRect(0, 0, 30, 10), "A", 1);
  TWindow* b = NewWindow(TRect(5, 2, 35, 12), "B", 2);
  TWindow* c = NewWindow(TRect(10, 4, 40, 14), "C", 3);
  // From front to back the order is now c, b, a, then the background.
  for (TWindow* w : {a, b, c}) TProgram::deskTop->Insert(w);
  ASSERT_EQ(TProgram::deskTop->current, c);
  // cmNext brings the rearmost window to the front: c, b, a becomes a, c, b, and the second cmNext
  // makes it b, a, c.
  t.app.PutEvent(TEvent::Command(cmNext));
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, a);
  t.app.PutEvent(TEvent::Command(cmNext));
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, b);
  // cmPrev undoes the last step by sending the front window back: b, a, c becomes a, c, b, so a is
  // current again.
  t.app.PutEvent(TEvent::Command(cmPrev));
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, a);
  // cmPrev sent b to the back, just in front of the background.
  EXPECT_EQ(TProgram::deskTop->At(TProgram::deskTop->Count() - 2), b);
}

TEST(CoreWindow, AltNumberSelectsTheWindowWithThatNumber) {
  THeadlessApp<TRecordingApp> t;
  // The number given to the window, not its place in the order, is what the Alt key looks for.
  TWindow* a = NewWindow(TRect(0, 0, 30, 10), "A", 1);
  TWindow* b = NewWindow(TRect(5, 2, 35, 12), "B", 2);
  TProgram::deskTop->Insert(a);
  TProgram::deskTop->Insert(b);
  t.Key(kbAlt1);
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, a);
  t.Key(kbAlt2);
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, b);
  t.Key(kbAlt5);  // no such window: nothing happens
  t.Run();
  EXPECT_EQ(TProgram::deskTop->current, b);
}

TEST(CoreWindow, WindowCommandsFollowTheSelection) {
  THeadlessApp<> t;
  // With no window on the desktop there is nothing the command could act on.
  EXPECT_FALSE(TView::CommandEnabled(cmClose));
  TWindow* w = NewWindow(TRect(0, 0, 30, 10), "A", 1);
  // The flags are set before Insert because inserting selects the window, and the selection
  // decides which commands are enabled.
  w->flags = wfMove | wfClose;
  TProgram::deskTop->Insert(w);
  EXPECT_TRUE(TView::CommandEnabled(cmClose));
  // cmResize covers moving as well as sizing, so wfMove is enough to enable it even without a flag
  // for growing.
  EXPECT_TRUE(TView::CommandEnabled(cmResize));
  EXPECT_FALSE(TView::CommandEnabled(cmZoom));
  t.app.PutEvent(TEvent::Command(cmClose));
  t.Run();
  // Closing the last window takes the command away again.
  EXPECT_FALSE(TView::CommandEnabled(cmClose));
}

TEST(CoreWindow, StandardScrollBarsSitInTheFrame) {
  THeadlessApp<> t;
  TWindow* w = new TWindow(TRect(0, 0, 30, 10), "S", 1);
  TScrollBar* v = w->StandardScrollBar(sbVertical);
  TScrollBar* h = w->StandardScrollBar(sbHorizontal);
  TProgram::deskTop->Insert(w);
  // The vertical bar replaces the right frame column between the corners, rows 1 to 8. The
  // horizontal one lies in the bottom row, columns 2 to 27, and leaves two frame cells at either
  // end.
  EXPECT_EQ(v->GetBounds(), TRect(29, 1, 30, 9));
  EXPECT_EQ(h->GetBounds(), TRect(2, 9, 28, 10));
  t.Run();
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "╔═[■]════════ S ═══════1═[↑]═╗",
                              "║                            ▲",
                              "║                            ▓",
                              "║                            ▓",
                              "║                            ▓",
                              "║                            ▓",
                              "║                            ▓",
                              "║                            ▓",
                              "║                            ▼",
                              "╚═◄▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓►─┘",
                          }));
  // Eight entries cover desktop rows 1 to 8, the full length of the vertical bar, which are screen
  // rows 2 to 9.
  EXPECT_TRUE(ScreenColours(t, 29, 2, {"s", "s", "s", "s", "s", "s", "s", "s"}, {{'s', 0x31}}));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

using testing::THeadlessApp;

// A title too long for the frame loses leading directories ("...") before its end is cut, and
// always keeps a blank beside the icons and the number.
TEST(CoreWindow, LongTitlesAreShortenedClearOfTheIcons) {
  // The window is 58 - 10 = 48 columns wide. Icons, frame and the two blanks take 14, leaving 34
  // for the title, exactly the length of ".../quill/NONAME00 speichern unter". A one-digit number
  // takes one more column and leaves 33. Directories are dropped only if that makes the title fit:
  // the third title has none, and in the fourth the file name alone is too long, so both are cut
  // at the end.
  struct TTitleCase {
    const char* title;
    int number;
    std::string_view top;  // the frame's top row from the window's left edge
  } cases[] = {
      {.title = "/home/user/projects/quill/NONAME00 speichern unter",
       .number = wnNoNumber,
       .top = "╔═[■]═ .../quill/NONAME00 speichern unter ═[↑]═╗"},
      {.title = "/a/b/c/d/e/f/g/h/i/j/NONAME00 speichern unter",
       .number = wnNoNumber,
       .top = "╔═[■]═ .../h/i/j/NONAME00 speichern unter ═[↑]═╗"},
      {.title = "Ein sehr langer Titel ohne Verzeichnisse darin",
       .number = wnNoNumber,
       .top = "╔═[■]═ Ein sehr langer Titel ohne Verzeic ═[↑]═╗"},
      {.title = "/x/y/zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz.txt",
       .number = 3,
       .top = "╔═[■]═ /x/y/zzzzzzzzzzzzzzzzzzzzzzzzzzzz 3═[↑]═╗"},
  };
  for (const TTitleCase& c : cases) {
    THeadlessApp<> t;
    auto* w = new TWindow(TRect(10, 5, 58, 12), c.title, c.number);
    TProgram::deskTop->Insert(w);
    t.Run();
    // The title is streamed into the message to tell which case failed.
    EXPECT_TRUE(testing::ScreenShows(t, 10, 6, {c.top})) << c.title;
  }
}

}  // namespace
}  // namespace quill
