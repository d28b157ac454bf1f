#pragma once
// The month calendar of the clock window: the month and year with the note (alarm) and the
// arrows to page, the weekdays from Sunday, six weeks of days with today highlighted, the
// running time, and while the alarm is armed the alarm time. Up/Down, "+"/"-" and the arrows
// page by months; "A" and the note open the alarm dialog.
#include <cstdint>

#include "textui/view.h"

namespace quill {

class TCalendarView : public TView {
 public:
  explicit TCalendarView(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  const TPalette* GetPalette() const override;

  // The weekday of the first of a month, Sunday = 0 (Zeller's congruence, Gregorian).
  static int FirstWeekday(int year, int month);
  void NextMonth();
  void PreviousMonth();
  // Reads today's date again (at midnight "today" moves on).
  void ReadToday();
  // Grows the window by the alarm line when the alarm became armed, shrinks it when not.
  void FollowAlarm();

  int shownYear = 1980;
  int shownMonth = 1;
  int todayYear = 1980, todayMonth = 1, todayDay = 1;
  bool alarmLineShown = false;
};

}  // namespace quill
