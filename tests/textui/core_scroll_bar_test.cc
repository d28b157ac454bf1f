// Scroll bars: drawing the thumb, arrows, page areas, thumb dragging, keys and the wheel.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using testing::ScreenShows;
using testing::THeadlessApp;

// A window that counts the scroll bar broadcasts it receives.
class TCountingWindow : public TWindow {
 public:
  using TWindow::TWindow;
  void HandleEvent(TEvent& e) override {
    if (e.what == evBroadcast && e.message.command == cmScrollBarChanged) ++changes;
    if (e.what == evBroadcast && e.message.command == cmScrollBarClicked) ++clicks;
    TWindow::HandleEvent(e);
  }
  int changes = 0;
  int clicks = 0;
};

struct Fixture {
  Fixture() {
    w = new TCountingWindow(TRect(0, 0, 40, 12), "S", 1);
    v = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
    h = w->StandardScrollBar(sbHorizontal);
    v->SetParams(0, 0, 100, 10, 1);
    h->SetParams(0, 0, 20, 5, 1);
    TProgram::deskTop->Insert(w);
  }
  THeadlessApp<> t;
  TCountingWindow* w;
  TScrollBar* v;
  TScrollBar* h;
};

// The vertical bar occupies screen column 39, rows 2..11 (arrows at 2 and 11); its pictures
// list the cells top to bottom. With no range to scroll the bar is shaded darker.
TEST(CoreScrollBar, ThumbPositionFollowsTheValue) {
  struct Case {
    int value;
    int thumbRow;
    testing::TPicture bar;
  };
  const Case cases[] = {
      {.value = 0, .thumbRow = 3, .bar = {"▲", "■", "▒", "▒", "▒", "▒", "▒", "▒", "▒", "▼"}},
      {.value = 50, .thumbRow = 7, .bar = {"▲", "▒", "▒", "▒", "▒", "■", "▒", "▒", "▒", "▼"}},
      {.value = 100, .thumbRow = 10, .bar = {"▲", "▒", "▒", "▒", "▒", "▒", "▒", "▒", "■", "▼"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.v->SetValue(c.value);
    f.t.Run();
    EXPECT_TRUE(ScreenShows(f.t, 39, 2, c.bar)) << c.value;
    EXPECT_EQ(f.t.Attr(39, c.thumbRow), 0x31);
  }
}

TEST(CoreScrollBar, EmptyRangeShowsNoThumb) {
  Fixture f;
  f.v->SetRange(0, 0);
  f.t.Run();
  EXPECT_TRUE(ScreenShows(f.t, 39, 2, {"▲", "▓", "▓", "▓", "▓", "▓", "▓", "▓", "▓", "▼"}));
}

TEST(CoreScrollBar, ArrowsAndPageAreasStep) {
  struct Case {
    int x, y;
    int expected;
  };
  for (Case c : {Case{39, 11, 51}, Case{39, 2, 49}, Case{39, 9, 60}, Case{39, 4, 40}}) {
    Fixture f;
    f.v->SetValue(50);
    f.t.Click(c.x, c.y);
    f.t.Run();
    EXPECT_EQ(f.v->value, c.expected) << c.y;
    EXPECT_EQ(f.w->changes, 2);  // SetValue(50) and the click
    EXPECT_EQ(f.w->clicks, 1);
  }
}

TEST(CoreScrollBar, ValueStaysInRange) {
  Fixture f;
  f.t.Click(39, 2);
  f.t.Run();
  EXPECT_EQ(f.v->value, 0);
  EXPECT_EQ(f.w->changes, 0);
  f.v->SetParams(500, 0, 100, 10, 1);
  EXPECT_EQ(f.v->value, 100);
  f.v->SetParams(5, 10, 3, 1, 1);  // max below min becomes min
  EXPECT_EQ(f.v->maxVal, 10);
  EXPECT_EQ(f.v->value, 10);
}

TEST(CoreScrollBar, DraggingTheThumbSetsTheValue) {
  Fixture f;
  f.t.Press(39, 3);
  f.t.Move(39, 7);
  f.t.Checkpoint([&] {
    EXPECT_TRUE(ScreenShows(f.t, 39, 2, {"▲", "▒", "▒", "▒", "▒", "■", "▒", "▒", "▒", "▼"}));
  });
  f.t.Move(39, 10);
  f.t.Release(39, 10);
  f.t.Run();
  EXPECT_EQ(f.v->value, 100);
  // Thumb rows 1..8 of the bar map onto 0..100: row 4 gives 43.
  f.t.Drag(39, 10, 39, 6);
  f.t.Run();
  EXPECT_EQ(f.v->value, 43);
}

TEST(CoreScrollBar, KeysAndWheel) {
  Fixture f;
  f.t.Key(kbDown);
  f.t.Key(kbPgDn);
  f.t.Run();
  EXPECT_EQ(f.v->value, 11);
  f.t.Key(kbCtrlPgDn);
  f.t.Run();
  EXPECT_EQ(f.v->value, 100);
  f.t.display.PushMouse(TMouseAction::WheelUp, 39, 5);
  f.t.Run();
  EXPECT_EQ(f.v->value, 97);
  // The horizontal bar has no keyboard option here: Right does nothing to it.
  f.t.Key(kbRight);
  f.t.Click(37, 12);  // right arrow of the horizontal bar (columns 2..37, row 12)
  f.t.Run();
  EXPECT_EQ(f.h->value, 1);
}

TEST(CoreScrollBar, WheelOverTheWindowScrollsItsVerticalBar) {
  Fixture f;
  f.w->Insert(new coretest::TFillView(TRect(1, 1, 39, 11), 't'));
  f.t.display.PushMouse(TMouseAction::WheelDown, 10, 5);
  f.t.display.PushMouse(TMouseAction::WheelDown, 10, 5);
  f.t.display.PushMouse(TMouseAction::WheelUp, 10, 5);
  f.t.Run();
  EXPECT_EQ(f.v->value, 3);
  EXPECT_EQ(f.h->value, 0);
}

}  // namespace
}  // namespace quill
