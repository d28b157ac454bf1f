// The screen saver of the running program, driven by the test clock: it starts after the
// waiting time without events (also across midnight), the moving message moves, and the first
// event ends it: a key does not reach the editor (except after the dimmer), a click does.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/options.h"
#include "common/program_context.h"
#include "idle_test_util.h"
#include "textui/window.h"

namespace quill {
namespace {

using testing::PassTicks;

// Checks when the screen saver starts, what it does to the screen and whether the event that ends
// it still reaches the editor. A test switches on a saver type, queues clock steps, input and
// checkpoints, and lets app.Run() play them; the last one asks IdleWait directly. The expectations
// tell the types apart: 0 shows a moving message on black, 1 lowers the brightness, 2 blanks the
// whole screen.
class IdleScreenSaver : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("a.txt", "alpha\n");
    clock.SetTicks(2000);
  }
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
  }
  void UseSaver(uint8_t type, uint8_t minutes = 1) {
    Options().Saver = {.Minutes = minutes, .Type = type, .On = true};
  }
  // Cells that hold character 0 in attribute 0.
  int BlackCells() const {
    int n = 0;
    // Both values must be 0, so a blank drawn as a space is not counted, even on black.
    for (int y = 0; y < display.Height(); ++y)
      for (int x = 0; x < display.Width(); ++x)
        if (display.Screen().At(x, y).ch == 0 && display.Screen().At(x, y).attr == 0) ++n;
    return n;
  }
  // Waits out the saver's minute: not started after exactly one minute, started after one
  // more tick.
  void WaitForTheSaver(TEditorApp& app, bool& activeEarly, bool& activeLate) {
    // The steps are queued here and run inside app.Run(), so app and both flags of the caller must
    // live until then. The wait is fixed at one minute, which matches the default of UseSaver.
    PassTicks(display, clock, kTicksPerMinute);
    display.PushCheckpoint([&] { activeEarly = app.IdleWork().saver.Active(); });
    PassTicks(display, clock, 1);
    display.PushCheckpoint([&] { activeLate = app.IdleWork().saver.Active(); });
  }

  TContextScope context;
  TManualClock clock;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(IdleScreenSaver, MovingMessageCoversTheScreenAndTheWakingKeyIsDropped) {
  TEditorApp app(display, {"a.txt"});
  UseSaver(0);
  bool early = true, late = false;
  int black = 0;
  std::string shown, after;
  WaitForTheSaver(app, early, late);
  display.PushCheckpoint([&] {
    black = BlackCells();
    shown = display.Text();
  });
  display.PushKey('x');  // wakes the screen only
  display.PushKey('y');
  display.PushCheckpoint([&] { after = display.Row(2); });
  app.Run();
  EXPECT_FALSE(early);
  EXPECT_TRUE(late);
  // Of 80 * 25 = 2000 cells the message takes 37 * 3 = 111, which leaves 1889 black ones.
  EXPECT_EQ(black, 80 * 25 - 37 * 3) << shown;
  EXPECT_NE(shown.find("Quillora Editor Bildschirmschoner"), std::string::npos) << shown;
  EXPECT_FALSE(app.IdleWork().saver.Active());
  // Had the waking key got through as well, these seven characters would read "xyalpha".
  EXPECT_EQ(after.substr(1, 7), "yalpha ") << after;
}

TEST_F(IdleScreenSaver, TheMessageMovesEvery180TicksWithinTheScreen) {
  TEditorApp app(display, {"a.txt"});
  UseSaver(0);
  bool early = true, late = false;
  std::vector<TPoint> places;
  WaitForTheSaver(app, early, late);
  for (int i = 0; i < 4; ++i) {
    display.PushCheckpoint([&] {
      if (const TWindow* w = app.IdleWork().saver.MessageWindow()) places.push_back(w->origin);
    });
    // The places are noted 0, 179, 359 and 539 ticks after the start, the last three each one tick
    // short of a multiple of 180. The single tick is a step of its own, so that the program can
    // act at exactly that multiple.
    PassTicks(display, clock, i == 0 ? 179 : 1);
    if (i > 0) PassTicks(display, clock, 179);
  }
  app.Run();
  ASSERT_TRUE(late);
  ASSERT_EQ(places.size(), 4u);
  // The first wait of 179 ticks leaves it in place; every 180 ticks it moves.
  bool moved = false;
  for (size_t i = 1; i < places.size(); ++i) moved = moved || !(places[i] == places[i - 1]);
  EXPECT_TRUE(moved);
  for (const TPoint& p : places) {
    EXPECT_GE(p.x, 0);
    // An origin at column 42 leaves 38 columns to the right edge, and one at row 19 leaves 6 rows
    // to the bottom.
    EXPECT_LE(p.x, 80 - 38);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 25 - 6);
  }
}

TEST_F(IdleScreenSaver, AClickEndsTheSaverAndReachesTheProgram) {
  TEditorApp app(display, {"a.txt"});
  UseSaver(2);
  bool early = true, late = false;
  int black = 0;
  std::string menu;
  WaitForTheSaver(app, early, late);
  display.PushCheckpoint([&] { black = BlackCells(); });
  display.PushMouse(TMouseAction::Press, 3, 0);  // "Datei" in the menu bar
  display.PushMouse(TMouseAction::Release, 3, 0);
  display.PushCheckpoint([&] { menu = display.Text(); });
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_TRUE(late);
  EXPECT_EQ(black, 80 * 25);
  EXPECT_NE(menu.find("Speichern"), std::string::npos) << menu;
}

TEST_F(IdleScreenSaver, DimmerDimsTheColoursAndPassesTheKeyOn) {
  const struct {
    const char* name;
    bool canDim;
    int brightnessWhileActive;
    const char* row;
  } cases[] = {{"colour screen", true, 15, "xalpha "}, {"monochrome screen", false, 40, "xalpha "}};
  for (const auto& c : cases) {
    display.canDim = c.canDim;
    TEditorApp app(display, {"a.txt"});
    UseSaver(1);
    bool early = true, late = false;
    int brightness = 0, after = 0;
    std::string row;
    WaitForTheSaver(app, early, late);
    display.PushCheckpoint([&] { brightness = display.brightness; });
    display.PushKey('x');
    display.PushCheckpoint([&] {
      after = display.brightness;
      row = display.Row(2);
    });
    app.Run();
    // On a display that cannot dim, this type does not start at all: the brightness stays at 40
    // and the key is ordinary input.
    EXPECT_EQ(late, c.canDim) << c.name;
    EXPECT_EQ(brightness, c.brightnessWhileActive) << c.name;
    EXPECT_EQ(after, 40) << c.name;
    EXPECT_EQ(row.substr(1, 7), c.row) << c.name;
    Options() = BuiltInOptions();
  }
}

TEST_F(IdleScreenSaver, WaitingTimeRunsAcrossMidnightAndEveryEventStartsItAgain) {
  clock.SetLocalTime(
      {.year = 2024, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 40});
  TEditorApp app(display, {"a.txt"});
  UseSaver(2);
  bool early = true, late = false, afterKey = true;
  // A key half-way starts the waiting time again.
  PassTicks(display, clock, kTicksPerMinute / 2);
  display.PushKey(kbRight);
  display.PushCheckpoint([&] { afterKey = app.IdleWork().saver.Active(); });
  // The key came at about 00:00:10. The early check follows one and a half minutes after the
  // start, so it would find the saver running if the key had not begun the count anew.
  WaitForTheSaver(app, early, late);
  app.Run();
  EXPECT_FALSE(afterKey);
  EXPECT_FALSE(early);
  EXPECT_TRUE(late);
  // Ticks count from midnight: some 70 seconds have passed since then, while a time before
  // midnight would give a far higher number.
  EXPECT_LT(clock.ticks(), kTicksPerMinute * 2);  // it is past midnight
}

TEST_F(IdleScreenSaver, TheWaitForInputEndsWhenTheSaverIsDue) {
  TEditorApp app(display, {"a.txt"});
  EXPECT_EQ(app.IdleWait(-1), -1);
  UseSaver(0, 2);
  EXPECT_EQ(app.IdleWait(-1), MsForTicks(2 * kTicksPerMinute + 1));
  Options().Saver.On = false;
  EXPECT_EQ(app.IdleWait(-1), -1);
}

}  // namespace
}  // namespace quill
