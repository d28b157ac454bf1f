/*
 * Does the date arithmetic of the alarm. Arm and RepeatInAMinute store a time of day together with
 * a full due date, and SecondsUntil measures the distance to them through day numbers, so the ends
 * of months and years need no special case there.
 */
#include "accessories/alarm_state.h"

#include <cstdio>

#include "common/program_context.h"

namespace quill {

TDate TDate::Next() const {
  TDate d = *this;
  if (++d.day > DaysInMonth(d.year, d.month)) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  return d;
}

long TDate::DayNumber() const {
  // Days from civil (H. Hinnant's algorithm).
  const int y = month <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The year is counted from March, which puts the leap day last. 1970-01-01 thus belongs to year
  // 1969 with doy 306, and the result is 0.
  const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void TAlarm::Arm(int h, int m, int s, const TLocalTime& now) {
  hour = h;
  minute = m;
  second = s;
  due = TDate::Of(now);
  // Only an earlier second moves to tomorrow; the current second is still due today.
  if (AlarmSecond() < now.SecondOfDay()) due = due.Next();
  armed = true;
}

void TAlarm::RepeatInAMinute(const TLocalTime& now) {
  int at = now.SecondOfDay() + 60;
  due = TDate::Of(now);
  // At 23:59:30 the sum is 86430, which becomes 00:00:30 on the next day.
  if (at >= 86400) {
    at -= 86400;
    due = due.Next();
  }
  hour = at / 3600;
  minute = at / 60 % 60;
  second = at % 60;
  armed = true;
}

long TAlarm::SecondsUntil(const TLocalTime& now) const {
  const long left =
      (due.DayNumber() - TDate::Of(now).DayNumber()) * 86400L + AlarmSecond() - now.SecondOfDay();
  // A moment already past also gives 0, so an overdue alarm still counts as reached.
  return left > 0 ? left : 0;
}

bool TAlarm::Reached(const TLocalTime& now) const {
  return armed && SecondsUntil(now) == 0;
}

std::string TAlarm::TimeText() const {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

TAlarm& Alarm() {
  return Context().Service<TAlarm>();
}

std::string ClockTimeText(int hour, int minute, int second) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%2d:%02d:%02d", hour, minute, second);
  return buf;
}

}  // namespace quill
