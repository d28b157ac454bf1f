// The clock in the running program, on the test clock: the window and its calendar as drawn,
// paging by months, the time that runs with the second tick, the alarm set in "Timer", its
// line in the window, the ringing with its question, the repeat, and the icon with the time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accessories/alarm_dialog.h"
#include "accessories/alarm_state.h"
#include "accessories/calendar_view.h"
#include "accessories/clock_window.h"
#include "app/config_search.h"
#include "app/editor_app.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/program_context.h"
#include "common/time_views.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/help_file.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/view.h"

namespace quill {
namespace {

// The tests that call app.Run() are scripts: keys, time steps and checkpoints are queued on the
// display first, and Run then works through them in order. A checkpoint is the moment at which the
// running state can be seen, so its lambda copies that state into locals and the expectations
// follow after Run. No quit key is queued; Run returns when the script is used up.
class ClockApp : public ::testing::Test {
 protected:
  // The configuration names are global state; without the reset, those set by one test's program
  // would still be there in the next.
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  void OpenClock() {
    display.PushKey(kbAltT);  // ~T~ools
    display.PushKey('u');     // ~U~hr / Kalender
  }
  // Time passes: the clock moves on, then the program makes an idle pass without an event.
  void Pass(int seconds) {
    // The clock must not move while the script is still being written, so the step waits in the
    // queue. The count is captured by value because Pass has returned long before the lambda runs.
    display.PushCheckpoint([this, seconds] { clock.AdvanceSeconds(seconds); });
    TInputEvent quiet;
    quiet.kind = TInputKind::FocusIn;
    display.PushInput(quiet);
  }
  // The same step in ticks, used to follow the beeps of a ringing alarm.
  void PassTicks(uint32_t ticks) {
    display.PushCheckpoint([this, ticks] { clock.AdvanceTicks(ticks); });
    TInputEvent quiet;
    quiet.kind = TInputKind::FocusIn;
    display.PushInput(quiet);
  }
  // The window's rows as the screen shows them.
  std::vector<std::string> WindowRows() const {
    std::vector<std::string> rows;
    const TClockWindow* w = Window();
    // Without a clock window the list is empty, which the size checks in the tests turn into a
    // failure.
    if (!w) return rows;
    const TPoint at = w->origin;  // desktop starts at screen row 1
    for (int y = 0; y < w->size.y; ++y)
      rows.push_back(display.Row(at.y + 1 + y).substr(static_cast<size_t>(at.x), w->size.x));
    return rows;
  }
  // Searched anew at each call, since the window comes into being only while the script runs. Null
  // without a desktop or an open clock, so a checkpoint that dereferences the result needs
  // OpenClock queued before it.
  static TClockWindow* Window() {
    if (!TProgram::deskTop) return nullptr;
    for (TView* v : TProgram::deskTop->SubViews())
      if (auto* w = dynamic_cast<TClockWindow*>(v)) return w;
    return nullptr;
  }

  // Members are built top down and destroyed in reverse: the scope stands before the clock and the
  // display and outlives both. The app, a local of each test, is gone before any of them.
  TContextScope context;
  TManualClock clock;
  THeadlessDisplay display{80, 25};
};

TEST_F(ClockApp, WindowShowsTheMonthWithTodayAndTheRunningTime) {
  // A leap day, so February needs its 29th. One second turns 13:05:09 into 13:05:10 and changes
  // two digits.
  clock.SetLocalTime({.year = 2024, .month = 2, .day = 29, .hour = 13, .minute = 5, .second = 9});
  TEditorApp app(display, {});
  std::vector<std::string> rows, later;
  uint8_t todayAttr = 0, otherAttr = 0;
  OpenClock();
  display.PushCheckpoint([&] {
    rows = WindowRows();
    const TClockWindow* w = Window();
    // Thursday 29 sits in the fifth week, column of Do (4).
    todayAttr = display.Screen().At(w->origin.x + 1 + 12, w->origin.y + 1 + 1 + 6).attr;
    // The 28th, in the same week, is the ordinary day to compare with. Each day takes three
    // columns: Wednesday is 3 * 3 = 9, Thursday 4 * 3 = 12.
    otherAttr = display.Screen().At(w->origin.x + 1 + 9, w->origin.y + 1 + 1 + 6).attr;
  });
  Pass(1);
  display.PushCheckpoint([&] { later = WindowRows(); });
  app.Run();
  // The literals are split after the frame character because a hex escape takes in every hex digit
  // that follows: joined to "Februar" it would swallow "Feb" as well.
  const std::vector<std::string> expected = {
      "\xC9\xCD[\xFE]\xCD\xCD\xCD\xCD\xCD Zeit \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA"
      "Februar   2024 \x0E \x1E\x1F \xBA",
      "\xBA"
      "So Mo Di Mi Do Fr Sa\xBA",
      "\xBA"
      "             1  2  3\xBA",
      "\xBA"
      " 4  5  6  7  8  9 10\xBA",
      "\xBA"
      "11 12 13 14 15 16 17\xBA",
      "\xBA"
      "18 19 20 21 22 23 24\xBA",
      "\xBA"
      "25 26 27 28 29      \xBA",
      "\xBA"
      "                    \xBA",
      "\xBA"
      "13:05:09            \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
  };
  ASSERT_EQ(rows.size(), expected.size());
  // The top frame row is left out of the full comparison and held to its title alone.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;
  EXPECT_NE(rows[0].find(" Zeit "), std::string::npos) << rows[0];
  EXPECT_NE(todayAttr, otherAttr);
  ASSERT_EQ(later.size(), expected.size());
  // Row 9 is the time line: the frame, the month, the weekdays and six week rows come before it.
  EXPECT_EQ(later[9].substr(1, 8), "13:05:10");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

class ClockAlarm : public ClockApp {
 protected:
  // Opens "Timer" from the calendar and enters a time.
  void SetAlarm(const std::string& text) {
    // The calendar takes this key, so the clock window must be open with no dialog in front of it.
    display.PushKey('a');
    // Going through unsigned char keeps a character above 0x7F from becoming a negative key code
    // where char is signed.
    for (char c : text) display.PushKey(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
    display.PushKey(kbEnter);
  }
};

// January makes the paging cross the year both ways. Down and '-' go back a month, Up and '+'
// forward: December 2023, then over January to February, back twice to December, and with the
// click to January again.
TEST_F(ClockAlarm, PagingByMonthsWithKeysAndTheArrows) {
  clock.SetLocalTime({.year = 2024, .month = 1, .day = 15, .hour = 9, .minute = 0});
  TEditorApp app(display, {});
  std::vector<std::string> heads;
  // Row 1 without its frame column: 14 characters hold the month and the year. With no window open
  // at() throws, where [] would read past the end.
  auto head = [&] { heads.push_back(WindowRows().at(1).substr(1, 14)); };
  OpenClock();
  display.PushKey(kbDown);
  display.PushCheckpoint(head);
  display.PushKey(kbUp);
  display.PushKey('+');
  display.PushCheckpoint(head);
  display.PushKey('-');
  display.PushKey('-');
  display.PushCheckpoint(head);
  // The up triangle at column 17 of the calendar's first row.
  display.PushCheckpoint([&] {
    // The position is known only once the window is open, so the mouse events are queued from
    // inside a checkpoint. It is the last step of the script, so nothing can come between them and
    // the final look at the head.
    const TClockWindow* w = Window();
    const int x = w->origin.x + 1 + 17, y = w->origin.y + 1 + 1;
    display.PushMouse(TMouseAction::Press, x, y);
    display.PushMouse(TMouseAction::Release, x, y);
    display.PushCheckpoint(head);
  });
  app.Run();
  EXPECT_EQ(heads, (std::vector<std::string>{"Dezember  2023", "Februar   2024", "Dezember  2023",
                                             "Januar    2024"}));
}

// Set at 18:00 on 31 January, the alarm for 06:00 is due on 1 February. It rings there, is
// repeated once for 06:01, rings again and is then turned off.
TEST_F(ClockAlarm, AlarmAtAMonthEndRingsAtItsTimeRepeatsAndEnds) {
  clock.SetLocalTime({.year = 2024, .month = 1, .day = 31, .hour = 18, .minute = 0});
  TEditorApp app(display, {});
  std::string dialog, afterDialog, ringing;
  std::vector<std::string> rows, rowsAfterNo;
  bool clearDisabled = false, ringingAfterAMinute = true;
  int beepsBefore = 0, beepsAfter = 0;
  TAlarm repeated;
  OpenClock();
  display.PushKey('a');
  display.PushCheckpoint([&] {
    dialog = display.Text();
    // Read while the dialog is open: no alarm is set yet, so there is nothing to clear.
    clearDisabled = !TView::CommandEnabled(cmAlarmClear);
  });
  display.PushKey(kbEsc);
  SetAlarm("06:00");
  display.PushCheckpoint([&] { rows = WindowRows(); });
  // The due day (the 1st) is below today's (the 31st): it must not ring now.
  Pass(60);
  display.PushCheckpoint([&] { afterDialog = display.Text(); });
  // One minute of the twelve hours has already passed: 18:00 + 60 s + 43140 s is exactly 06:00:00
  // on the next day.
  Pass(12 * 3600 - 60);
  display.PushCheckpoint([&] {
    ringing = display.Text();
    beepsBefore = display.beeps;
  });
  // Three passes of four ticks each must add three beeps.
  for (int i = 0; i < 3; ++i) PassTicks(4);
  display.PushCheckpoint([&] { beepsAfter = display.beeps; });
  display.PushKey(kbEnter);  // "Ja": again in a minute
  // Copied now, because the Esc further down disarms the alarm before Run returns.
  display.PushCheckpoint([&] { repeated = Alarm(); });
  Pass(30);
  display.PushCheckpoint([&] {
    ringingAfterAMinute = display.Text().find("Alarmzeit erreicht!") != std::string::npos;
  });
  // 30 + 31 = 61 seconds since the answer, just beyond the repeat time, so the Esc that follows
  // meets the second question.
  Pass(31);
  display.PushKey(kbEsc);  // not "Ja": the alarm is off
  Pass(1);
  display.PushCheckpoint([&] { rowsAfterNo = WindowRows(); });
  app.Run();
  EXPECT_NE(dialog.find("Timer"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Alarmzeit:"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("00:00:00"), std::string::npos) << dialog;
  EXPECT_TRUE(clearDisabled);
  ASSERT_EQ(rows.size(), 12u);
  // The alarm line follows the time line and makes the window 12 rows high instead of 11. The hour
  // is padded with a blank here, while TimeText() writes "06".
  EXPECT_EQ(rows[10].substr(1, 10), "\x0E  6:00:00");
  EXPECT_EQ(afterDialog.find("Alarmzeit erreicht!"), std::string::npos) << afterDialog;
  EXPECT_NE(ringing.find("Alarmzeit erreicht!"), std::string::npos) << ringing;
  EXPECT_NE(ringing.find("Alarm in einer Minute wiederholen?"), std::string::npos) << ringing;
  EXPECT_EQ(beepsAfter - beepsBefore, 3);
  EXPECT_TRUE(repeated.armed);
  EXPECT_EQ(repeated.due, (TDate{2024, 2, 1}));
  // Only hours and minutes are compared, as some ticks have passed between the first ring and the
  // answer.
  EXPECT_EQ(repeated.TimeText().substr(0, 5), "06:01");
  EXPECT_FALSE(ringingAfterAMinute);
  EXPECT_FALSE(Alarm().armed);
  EXPECT_EQ(rowsAfterNo.size(), 11u);
}

// 23:58:50 plus 40 seconds is 23:59:30, the first ring. The repeat falls on 00:00:30, which is
// earlier in the day than the first time, so the date must move on with it; 61 seconds later the
// clock shows 00:00:31.
TEST_F(ClockAlarm, RepeatInTheLastMinuteOfTheDayRingsAfterMidnight) {
  clock.SetLocalTime(
      {.year = 2024, .month = 12, .day = 31, .hour = 23, .minute = 58, .second = 50});
  TEditorApp app(display, {});
  bool rangFirst = false, rangAgain = false;
  OpenClock();
  SetAlarm("23:59:30");
  Pass(40);
  display.PushCheckpoint(
      [&] { rangFirst = display.Text().find("Alarmzeit erreicht!") != std::string::npos; });
  display.PushKey(kbEnter);  // "Ja": 00:00:30 on the next day
  Pass(61);
  display.PushCheckpoint(
      [&] { rangAgain = display.Text().find("Alarmzeit erreicht!") != std::string::npos; });
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_TRUE(rangFirst);
  EXPECT_TRUE(rangAgain);
  // Confirms that the script really went past midnight into the new year.
  EXPECT_EQ(LocalTime().year, 2025);
}

TEST_F(ClockAlarm, InvalidTimeIsRefusedAndTheDialogComesBack) {
  clock.SetLocalTime({.year = 2024, .month = 5, .day = 5, .hour = 8, .minute = 0});
  TEditorApp app(display, {});
  std::string error, again;
  OpenClock();
  display.PushKey('a');
  for (char c : std::string("7:30")) display.PushKey(static_cast<TKeyCode>(c));
  display.PushKey(kbEnter);
  display.PushCheckpoint([&] { error = display.Text(); });
  // Closes the error message; the dialog must then be back with the text as it was typed, not with
  // an empty field.
  display.PushKey(kbEnter);
  display.PushCheckpoint([&] { again = display.Text(); });
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_NE(error.find("Ung\x81ltige Eingabe!"), std::string::npos) << error;
  EXPECT_NE(again.find("Timer"), std::string::npos) << again;
  EXPECT_NE(again.find("7:30"), std::string::npos) << again;
  EXPECT_FALSE(Alarm().armed);
}

// The whole screen text is searched, so the test doesn't depend on where the icon lies. Two
// seconds after 8:07:03 it must read 8:07:05.
TEST_F(ClockAlarm, TheIconShowsTheTimeEverySecond) {
  clock.SetLocalTime({.year = 2024, .month = 5, .day = 5, .hour = 8, .minute = 7, .second = 3});
  TEditorApp app(display, {});
  std::string first, later;
  OpenClock();
  display.PushKey(kbShiftF5);
  display.PushCheckpoint([&] { first = display.Text(); });
  Pass(2);
  display.PushCheckpoint([&] { later = display.Text(); });
  app.Run();
  EXPECT_NE(first.find("08:07"), std::string::npos) << first;
  EXPECT_NE(later.find(" 8:07:05"), std::string::npos) << later;
}

TEST_F(ClockAlarm, CancelKeepsTheAlarmAndClearRemovesItsLine) {
  clock.SetLocalTime({.year = 2024, .month = 5, .day = 5, .hour = 8, .minute = 0});
  TEditorApp app(display, {});
  size_t heightArmed = 0, heightCancelled = 0, heightCleared = 0;
  bool clearEnabled = false;
  std::string cancelledTime;
  OpenClock();
  SetAlarm("09:15");
  display.PushCheckpoint([&] { heightArmed = WindowRows().size(); });
  // Changed and cancelled: the alarm stays as it was.
  display.PushKey('a');
  display.PushCheckpoint([&] { clearEnabled = TView::CommandEnabled(cmAlarmClear); });
  // End, Back and '7' replace the last character of the entry, so a cancelled change that was
  // taken over would show in the seconds of "09:15:00".
  display.PushKey(kbEnd);
  display.PushKey(kbBack);
  display.PushKey('7');
  display.PushKey(kbEsc);
  display.PushCheckpoint([&] {
    heightCancelled = WindowRows().size();
    cancelledTime = Alarm().TimeText();
  });
  // ~L~öschen.
  display.PushKey('a');
  // Clearing needs no Enter: the shortcut alone removes the alarm, and the window is back to 11
  // rows.
  display.PushKey(kbAltL);
  display.PushCheckpoint([&] { heightCleared = WindowRows().size(); });
  app.Run();
  EXPECT_EQ(heightArmed, 12u);
  EXPECT_TRUE(clearEnabled);
  EXPECT_EQ(heightCancelled, 12u);
  EXPECT_EQ(cancelledTime, "09:15:00");
  EXPECT_FALSE(Alarm().armed);
  EXPECT_EQ(heightCleared, 11u);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// The window is a local that never enters the desktop. Its calendar starts in May, the clock's
// month, and is paged to June, so a loaded calendar that merely took the current month would be
// noticed.
TEST_F(ClockApp, WindowReadBackFromItsStreamFormKeepsTheMonthAndTicks) {
  clock.SetLocalTime({.year = 2024, .month = 5, .day = 5, .hour = 8, .minute = 0});
  TEditorApp app(display, {});
  TClockWindow w;
  w.calendar->NextMonth();
  TMemoryStream s;
  Put(s, static_cast<TView*>(&w));
  ASSERT_TRUE(s.Ok());
  // Reading has to start where the writing began.
  s.Seek(0);
  std::unique_ptr<TView> read(Get<TView>(s));
  ASSERT_TRUE(s.Ok());
  auto* loaded = dynamic_cast<TClockWindow*>(read.get());
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->calendar, nullptr);
  EXPECT_EQ(loaded->calendar->shownYear, 2024);
  EXPECT_EQ(loaded->calendar->shownMonth, 6);
  EXPECT_EQ(loaded->title, "Zeit");
  EXPECT_TRUE(TimeViews().Contains(loaded));
  // Destroying the loaded window must take only its own entry off the list: the original stays and
  // the count falls to one. The loaded pointer is not to be used after this.
  read.reset();
  EXPECT_TRUE(TimeViews().Contains(&w));
  EXPECT_EQ(TimeViews().Count(), 1u);
}

// Writing takes the bad month as it is; the reading side has to reject it, with a null result and
// the stream in its error state.
TEST_F(ClockApp, DamagedCalendarFormIsRefused) {
  TEditorApp app(display, {});
  TClockWindow w;
  w.calendar->shownMonth = 13;  // no such month
  TMemoryStream s;
  Put(s, static_cast<TView*>(&w));
  s.Seek(0);
  std::unique_ptr<TView> read(Get<TView>(s));
  EXPECT_EQ(read, nullptr);
  EXPECT_FALSE(s.Ok());
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(ClockApp, WindowDialogAndControlsHaveHelpTopics) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  TAlarmDialog d;
  std::vector<uint16_t> contexts{hcClockWindow, d.helpCtx};
  for (const TView* v : d.SubViews())
    if (v->helpCtx != hcNoContext) contexts.push_back(v->helpCtx);
  // Guards the loop below against passing on a nearly empty list: the window, the dialog and at
  // least four controls must bring a context.
  EXPECT_GE(contexts.size(), 6u);
  for (uint16_t ctx : contexts)
    EXPECT_NE(app.HelpFile()->GetTopic(ctx), nullptr) << "context " << ctx;
}

}  // namespace
}  // namespace quill
