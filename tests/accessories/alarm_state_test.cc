// The alarm's due date and time: armed for the next occurrence of its time (across month and
// year ends), reached by the full date, repeated a minute later also in the last minute of a
// day; and the time the dialog accepts.
#include "accessories/alarm_state.h"

#include <gtest/gtest.h>

#include "accessories/alarm_dialog.h"
#include "accessories/calendar_view.h"

namespace quill {
namespace {

TLocalTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return {year, month, day, hour, minute, second};
}

struct TArmCase {
  const char* name;
  TLocalTime now;
  int hour, minute, second;
  TDate due;
};

TEST(AlarmState, ArmedForTheNextOccurrenceOfItsTime) {
  const TArmCase cases[] = {
      {"later today", At(2024, 5, 10, 8, 0), 9, 30, 0, {2024, 5, 10}},
      {"now", At(2024, 5, 10, 8, 0), 8, 0, 0, {2024, 5, 10}},
      {"earlier: tomorrow", At(2024, 5, 10, 18, 0), 6, 0, 0, {2024, 5, 11}},
      {"last day of a month", At(2024, 4, 30, 18, 0), 6, 0, 0, {2024, 5, 1}},
      {"end of February in a leap year", At(2024, 2, 28, 18, 0), 6, 0, 0, {2024, 2, 29}},
      {"end of the year", At(2024, 12, 31, 23, 59, 30), 0, 0, 0, {2025, 1, 1}},
  };
  for (const TArmCase& c : cases) {
    TAlarm a;
    a.Arm(c.hour, c.minute, c.second, c.now);
    EXPECT_TRUE(a.armed) << c.name;
    EXPECT_EQ(a.due, c.due) << c.name;
  }
}

TEST(AlarmState, ReachedByTheFullDateNotByTheDayOfTheMonth) {
  TAlarm a;
  // Set at 18:00 on the 31st for 06:00: due on the 1st of the next month.
  a.Arm(6, 0, 0, At(2024, 1, 31, 18, 0));
  EXPECT_FALSE(a.Reached(At(2024, 1, 31, 18, 0, 1)));  // day 31 >= 1, but not yet
  EXPECT_FALSE(a.Reached(At(2024, 1, 31, 23, 59, 59)));
  EXPECT_FALSE(a.Reached(At(2024, 2, 1, 5, 59, 59)));
  EXPECT_EQ(a.SecondsUntil(At(2024, 2, 1, 5, 59, 59)), 1);
  EXPECT_TRUE(a.Reached(At(2024, 2, 1, 6, 0, 0)));
  // Overdue (the program was stopped): rings at once.
  EXPECT_TRUE(a.Reached(At(2024, 2, 3, 1, 0, 0)));
  a.Disarm();
  EXPECT_FALSE(a.Reached(At(2024, 2, 3, 1, 0, 0)));
}

TEST(AlarmState, RepeatInTheLastMinuteOfADayRingsTheNextDay) {
  TAlarm a;
  a.RepeatInAMinute(At(2024, 12, 31, 23, 59, 30));
  EXPECT_EQ(a.due, (TDate{2025, 1, 1}));
  EXPECT_EQ(a.TimeText(), "00:00:30");
  EXPECT_FALSE(a.Reached(At(2024, 12, 31, 23, 59, 59)));
  EXPECT_TRUE(a.Reached(At(2025, 1, 1, 0, 0, 30)));
  a.RepeatInAMinute(At(2024, 6, 1, 10, 20, 5));
  EXPECT_EQ(a.due, (TDate{2024, 6, 1}));
  EXPECT_EQ(a.TimeText(), "10:21:05");
}

TEST(AlarmState, DialogAcceptsTwoDigitsEach) {
  const struct {
    const char* text;
    bool valid;
    int hour, minute, second;
  } cases[] = {
      {"07:30", true, 7, 30, 0}, {"07:30:15", true, 7, 30, 15}, {"23:59:59", true, 23, 59, 59},
      {"00:00", true, 0, 0, 0},  {" 07:30 ", true, 7, 30, 0},   {"7:30", false, 0, 0, 0},
      {"24:00", false, 0, 0, 0}, {"12:60", false, 0, 0, 0},     {"12:30:60", false, 0, 0, 0},
      {"12-30", false, 0, 0, 0}, {"12:30-15", false, 0, 0, 0},  {"12:30:5", false, 0, 0, 0},
      {"", false, 0, 0, 0},      {"ab:cd", false, 0, 0, 0},     {"12:3", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int h = -1, m = -1, s = -1;
    EXPECT_EQ(ParseAlarmTime(c.text, h, m, s), c.valid) << "'" << c.text << "'";
    if (!c.valid) continue;
    EXPECT_EQ(h, c.hour) << c.text;
    EXPECT_EQ(m, c.minute) << c.text;
    EXPECT_EQ(s, c.second) << c.text;
  }
}

TEST(Calendar, FirstWeekdayFollowsTheGregorianCalendar) {
  const struct {
    int year, month, weekday;  // Sunday = 0
  } cases[] = {{2024, 1, 1}, {2024, 2, 4}, {2024, 3, 5}, {2023, 10, 0}, {2000, 3, 3},  {1900, 2, 4},
               {1900, 3, 4}, {2100, 2, 1}, {2100, 3, 1}, {1582, 10, 5}, {9999, 12, 3}, {1, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TCalendarView::FirstWeekday(c.year, c.month), c.weekday) << c.year << "-" << c.month;
}

}  // namespace
}  // namespace quill
