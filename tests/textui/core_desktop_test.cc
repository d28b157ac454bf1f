// Desktop: tile and cascade within a rectangle, failure when windows do not fit.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using testing::ScreenShows;
using testing::THeadlessApp;

// Checks how the desktop tiles and cascades windows, driven by commands as in the running program.
// A test inserts overlapping windows, queues cmTile or cmCascade, lets Run handle it and then
// compares the bounds. This application overrides TileError to count failures, so a test can tell
// a refused arrangement from a successful one. Window lists are kept front first, since the
// arrangement follows the stacking order.
class TTileApp : public TApplication {
 public:
  explicit TTileApp(TDisplay& d) : TApplication(d) {}
  void TileError() override { ++errors; }
  int errors = 0;
};

std::vector<TWindow*> InsertWindows(int n) {
  std::vector<TWindow*> v;
  for (int i = 0; i < n; ++i) {
    TWindow* w = NewWindow(TRect(i, i, 30 + i, 10 + i), "W", i + 1);
    TProgram::deskTop->Insert(w);
    // The window inserted last lies in front, so index 0 is the newest: with n = 3 it has number 3
    // and starts at (2, 2).
    v.insert(v.begin(), w);  // front first
  }
  return v;
}

TEST(CoreDesktop, TileArrangesWindowsInRowsAndColumns) {
  struct Case {
    int count;
    bool columnsFirst;
    std::vector<TRect> expected;  // front window first
  };
  // The 80x25 screen leaves 23 desktop rows between menu bar and status line. Uneven divisions
  // round down at each boundary: three windows split at 23 / 3 = 7 and 46 / 3 = 15, giving heights
  // 7, 8 and 8. With five windows the left column holds two and the right column takes the extra
  // one.
  const Case cases[] = {
      {1, false, {TRect(0, 0, 80, 23)}},
      {2, false, {TRect(0, 0, 80, 11), TRect(0, 11, 80, 23)}},
      {2, true, {TRect(0, 0, 40, 23), TRect(40, 0, 80, 23)}},
      {3, false, {TRect(0, 0, 80, 7), TRect(0, 7, 80, 15), TRect(0, 15, 80, 23)}},
      {4,
       false,
       {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 11), TRect(40, 11, 80, 23)}},
      {5,
       false,
       {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 7), TRect(40, 7, 80, 15),
        TRect(40, 15, 80, 23)}},
  };
  for (const Case& c : cases) {
    // A new application for each case keeps windows and the tileColumnsFirst setting from carrying
    // over.
    THeadlessApp<TTileApp> t;
    TProgram::deskTop->tileColumnsFirst = c.columnsFirst;
    std::vector<TWindow*> w = InsertWindows(c.count);
    t.app.PutEvent(TEvent::Command(cmTile));
    t.Run();
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(w[i]->GetBounds(), c.expected[i]) << c.count << " " << i;
    EXPECT_EQ(t.app.errors, 0);
  }
}

TEST(CoreDesktop, TileFailsWhenWindowsWouldBeTooSmall) {
  THeadlessApp<TTileApp> t;
  std::vector<TWindow*> w = InsertWindows(10);
  t.app.PutEvent(TEvent::Command(cmTile));
  t.Run();
  EXPECT_EQ(t.app.errors, 1);
  EXPECT_EQ(w[0]->GetBounds(), TRect(9, 9, 39, 19));  // nothing moved
}

TEST(CoreDesktop, CascadeOffsetsEachWindowByOne) {
  THeadlessApp<TTileApp> t;
  std::vector<TWindow*> w = InsertWindows(3);
  t.app.PutEvent(TEvent::Command(cmCascade));
  t.Run();
  // The offset is the number of windows behind: 2, 1 and 0 here. The lower right corner stays at
  // (80, 23) for all three.
  EXPECT_EQ(w[0]->GetBounds(), TRect(2, 2, 80, 23));
  EXPECT_EQ(w[1]->GetBounds(), TRect(1, 1, 80, 23));
  EXPECT_EQ(w[2]->GetBounds(), TRect(0, 0, 80, 23));
  // The front window's frame is drawn over the others.
  EXPECT_TRUE(ScreenShows(t, 0, 1,
                          {
                              "┌───────────",
                              "│┌──────────",
                              "││╔═[■]═════",
                              "││║         ",
                              "││║         ",
                          }));
}

TEST(CoreDesktop, CascadeFailsWhenTheAreaIsTooSmall) {
  // Ten screen rows leave a desktop of 8, and the fifth window would start at row 4, with just 4
  // rows left.
  THeadlessApp<TTileApp> t(80, 10);
  InsertWindows(5);
  t.app.PutEvent(TEvent::Command(cmCascade));
  t.Run();
  EXPECT_EQ(t.app.errors, 1);
}

TEST(CoreDesktop, OnlyVisibleTileableWindowsTakePart) {
  THeadlessApp<TTileApp> t;
  std::vector<TWindow*> w = InsertWindows(3);
  w[1]->options &= ~ofTileable;
  w[2]->Hide();
  t.app.PutEvent(TEvent::Command(cmTile));
  t.Run();
  // The one remaining window gets the whole desktop, as in the single-window tiling case, while
  // w[1] keeps the bounds InsertWindows gave it.
  EXPECT_EQ(w[0]->GetBounds(), TRect(0, 0, 80, 23));
  EXPECT_EQ(w[1]->GetBounds(), TRect(1, 1, 31, 11));
}

class TAreaApp : public TTileApp {
 public:
  using TTileApp::TTileApp;
  // Stops 8 rows above the bottom of the 23-row desktop, so a tiling that ignored this override
  // would give different bounds.
  TRect GetTileRect() override { return TRect(0, 0, 80, 15); }
};

TEST(CoreDesktop, TileUsesTheProgramsTileRectangle) {
  THeadlessApp<TAreaApp> t;
  std::vector<TWindow*> w = InsertWindows(2);
  t.app.PutEvent(TEvent::Command(cmTile));
  t.Run();
  // 15 / 2 rounds down to 7, so the back window covers rows 7 to 14; on the full desktop it would
  // start at row 11.
  EXPECT_EQ(w[1]->GetBounds(), TRect(0, 7, 80, 15));
}

}  // namespace
}  // namespace quill
