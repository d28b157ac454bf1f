/*
 * Draws a month grid with the running time and the alarm time below it, and turns clicks and keys
 * into paging or the alarm dialog. The month shown and today's date are kept apart, so paging does
 * not change which date counts as today. Each second tick rereads the date, fits the owner's
 * height to the alarm state and redraws, in that order, so that the drawing sees the new size.
 */
#include "accessories/calendar_view.h"

#include <cstdio>
#include <string>

#include "accessories/alarm_dialog.h"
#include "accessories/alarm_state.h"
#include "common/commands.h"
#include "platform/clock.h"
#include "textui/draw_buffer.h"
#include "textui/event.h"

namespace quill {

namespace {

// Padded to nine characters: with a blank and a four-digit year that makes 14, and Draw fills up
// to column 15 for the note. A name of another length would shift the year.
constexpr const char* kMonthNames[12] = {"Januar   ", "Februar  ", "M\x84rz     ", "April    ",
                                         "Mai      ", "Juni     ", "Juli     ",    "August   ",
                                         "September", "Oktober  ", "November ",    "Dezember "};
constexpr char kNote = 14, kUp = 30, kDown = 31;
constexpr int kNoteColumn = 15, kUpColumn = 17, kDownColumn = 18;
constexpr int kTimeLine = 8, kAlarmLine = 9;
// Inside the frame this leaves rows 0 to 8, ending with the time; a twelfth window row makes room
// for kAlarmLine.
constexpr int kWindowHeight = 11;  // without the alarm line

}  // namespace

TCalendarView::TCalendarView(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable;
  eventMask |= evMouseAuto | evBroadcast;
  growMode = gfGrowHiX | gfGrowHiY;
  ReadToday();
  shownYear = todayYear;
  shownMonth = todayMonth;
}

const TPalette* TCalendarView::GetPalette() const {
  // The window's normal and selected text.
  static const TPalette palette("\x06\x07", 2);
  return &palette;
}

int TCalendarView::FirstWeekday(int year, int month) {
  int m = month, y = year;
  // January and February count as months 13 and 14 of the year before: February 2024 becomes m =
  // 14, y = 2023, so h = 173 % 7 = 5 and the result is (5 + 6) % 7 = 4, Thursday.
  if (m < 3) {
    m += 12;
    --y;
  }
  const int k = y % 100, j = y / 100;
  // Zeller: 0 = Saturday.
  const int h = (1 + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
  return (h + 6) % 7;
}

void TCalendarView::ReadToday() {
  const TLocalTime t = LocalTime();
  todayYear = t.year;
  todayMonth = t.month;
  todayDay = t.day;
}

void TCalendarView::NextMonth() {
  if (shownYear >= 9999 && shownMonth == 12) return;
  if (++shownMonth > 12) {
    shownMonth = 1;
    ++shownYear;
  }
  DrawView();
}

void TCalendarView::PreviousMonth() {
  if (shownYear <= 1 && shownMonth == 1) return;
  if (--shownMonth < 1) {
    shownMonth = 12;
    --shownYear;
  }
  DrawView();
}

void TCalendarView::FollowAlarm() {
  if (!owner) return;
  const bool armed = Alarm().armed;
  // The window's height tells (also for a window read from a desktop file).
  alarmLineShown = owner->size.y > kWindowHeight;
  if (armed == alarmLineShown) return;
  alarmLineShown = armed;
  TRect r = owner->GetBounds();
  r.b.y = r.a.y + kWindowHeight + (armed ? 1 : 0);
  owner->Locate(r);
}

void TCalendarView::Draw() {
  const uint8_t normal = static_cast<uint8_t>(GetColor(1));
  const uint8_t highlight = static_cast<uint8_t>(GetColor(2));
  TDrawBuffer b;
  // Writes the row and then blanks the buffer, so that a short row keeps nothing of the one above.
  // Rows below the view's bottom are skipped, which hides the alarm row in the smaller window.
  auto line = [&](int y) {
    if (y < size.y) WriteLine(0, y, size.x, 1, b);
    b.MoveChar(0, ' ', normal, size.x);
  };
  b.MoveChar(0, ' ', normal, size.x);
  char year[8];
  std::snprintf(year, sizeof year, "%4d", shownYear % 10000);
  std::string head = std::string(kMonthNames[(shownMonth - 1) % 12]) + " " + year;
  head.resize(kNoteColumn, ' ');
  head += kNote;
  head += ' ';
  head += kUp;
  head += kDown;
  b.MoveStr(0, head, normal);
  line(0);
  b.MoveStr(0, "So Mo Di Mi Do Fr Sa", normal);
  line(1);
  const int first = FirstWeekday(shownYear, shownMonth);
  const int days = DaysInMonth(shownYear, shownMonth);
  const bool thisMonth = shownYear == todayYear && shownMonth == todayMonth;
  for (int week = 0; week < 6; ++week) {
    for (int wd = 0; wd < 7; ++wd) {
      // With first = 4, day 1 lands at wd = 4 and the cells before it are skipped. Six rows
      // suffice: a 31-day month starting on Saturday uses 37 of the 42 cells.
      const int day = week * 7 + wd - first + 1;
      if (day < 1 || day > days) continue;
      char cell[4];
      std::snprintf(cell, sizeof cell, "%2d", day);
      b.MoveStr(wd * 3, cell, thisMonth && day == todayDay ? highlight : normal);
    }
    line(2 + week);
  }
  const TLocalTime now = LocalTime();
  b.MoveStr(0, ClockTimeText(now.hour, now.minute, now.second), normal);
  line(kTimeLine);
  const TAlarm& alarm = Alarm();
  if (alarm.armed) {
    b.MoveStr(0,
              std::string(1, kNote) + " " + ClockTimeText(alarm.hour, alarm.minute, alarm.second),
              normal);
  }
  line(kAlarmLine);
}

void TCalendarView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast) {
    if (event.message.command == cmSecondTick) {
      ReadToday();
      FollowAlarm();
      DrawView();
    } else if (event.message.command == cmFindClock) {
      ClearEvent(event);
    }
    return;
  }
  // Broadcasts are dealt with above this test, so the clock runs on while the calendar is not
  // selected.
  if (!(state & sfSelected)) return;
  if (event.what == evMouseDown || event.what == evMouseAuto) {
    const TPoint p = MakeLocal(event.mouse.where);
    if (p.y != 0) return;
    if (p.x == kUpColumn) {
      NextMonth();
      ClearEvent(event);
    } else if (p.x == kDownColumn) {
      PreviousMonth();
      ClearEvent(event);
    } else if (p.x == kNoteColumn && event.what == evMouseDown) {
      // Only the press itself gets here: the repeats of a held button page through the months but
      // do not open the dialog.
      ClearEvent(event);
      RunAlarmDialog();
    }
    return;
  }
  if (event.what != evKeyDown) return;
  const char c = static_cast<char>(event.keyDown.charCode);
  if (event.keyDown.keyCode == kbUp || c == '+') {
    NextMonth();
  } else if (event.keyDown.keyCode == kbDown || c == '-') {
    PreviousMonth();
  } else if (c == 'a' || c == 'A') {
    RunAlarmDialog();
  } else {
    return;
  }
  ClearEvent(event);
}

}  // namespace quill
