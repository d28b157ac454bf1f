#pragma once
// The alarm of the clock: one time of day on a due date, armed by the dialog "Timer" and rung
// by the idle pass (alarm_ringing.cc). The due day is a full date, so an alarm whose day lies
// past the end of a month rings at the next occurrence of its time, not at once.
#include <compare>
#include <string>

#include "platform/clock.h"

namespace quill {

struct TDate {
  int year = 1980;
  int month = 1;
  int day = 1;
  auto operator<=>(const TDate&) const = default;
  static TDate Of(const TLocalTime& t) { return {t.year, t.month, t.day}; }
  TDate Next() const;
  // Days since 1970-01-01 (proleptic Gregorian).
  long DayNumber() const;
};

class TAlarm {
 public:
  bool armed = false;
  int hour = 0, minute = 0, second = 0;
  TDate due;
  // While the dialog "Timer" is open the alarm does not ring.
  bool dialogOpen = false;
  // While its question is open.
  bool ringing = false;

  int AlarmSecond() const { return hour * 3600 + minute * 60 + second; }
  // Arms the alarm for a time of day: today when it is still to come (or now), else tomorrow.
  void Arm(int h, int m, int s, const TLocalTime& now);
  // Again one minute from now (on the next day when that passes midnight).
  void RepeatInAMinute(const TLocalTime& now);
  void Disarm() { armed = false; }
  // Whether its moment has come (only while armed).
  bool Reached(const TLocalTime& now) const;
  // The seconds until then (0 once reached).
  long SecondsUntil(const TLocalTime& now) const;
  // "HH:MM:SS", two digits each, as the dialog shows it.
  std::string TimeText() const;
};

// The alarm of the context in force.
TAlarm& Alarm();

// A time of day as the clock shows it: the hour right-aligned in two places, then minutes and
// seconds with two digits each (" 7:05:09").
std::string ClockTimeText(int hour, int minute, int second);

}  // namespace quill
