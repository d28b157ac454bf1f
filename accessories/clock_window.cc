/*
 * Frames the calendar in a window of fixed width, gives its icon a row with the running time, and
 * saves and loads these views. The window and the icon row enter TimeViews and leave it in their
 * destructors; the calendar and the icon row act on the cmSecondTick broadcast. A window read from
 * a stream enters TimeViews only after its calendar has been found among the views read.
 */
#include "accessories/clock_window.h"

#include <cstdio>

#include "accessories/alarm_state.h"
#include "accessories/calendar_view.h"
#include "common/commands.h"
#include "common/time_views.h"
#include "platform/clock.h"
#include "textui/event.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {

namespace {

constexpr int kWidth = 22, kHeight = 11;
constexpr uint16_t kClockWindowType = 1003, kCalendarType = 1002, kClockIconType = 1023;

}  // namespace

// Builds the bare frame: calendar is still null and TimeViews does not know the window yet. The
// default constructor and LoadClockWindow each add both.
TClockWindow::TClockWindow(TLoading)
    : TIconWindow(TRect(1, 1, 1 + kWidth, 1 + kHeight), "Zeit", wnNoNumber) {
  palette = wpCyanWindow;
  flags = wfMove | wfClose | wfMinimize;
}

TClockWindow::TClockWindow() : TClockWindow(TLoading{}) {
  options |= ofCentered;
  TRect r = GetExtent();
  r.Grow(-1, -1);
  calendar = new TCalendarView(r);
  Insert(calendar);
  TimeViews().Enter(this);
}

TClockWindow::~TClockWindow() {
  TimeViews().Leave(this);
}

void TClockWindow::SizeLimits(TPoint& min, TPoint& max) {
  TIconWindow::SizeLimits(min, max);
  // Smaller than the program's least window size; its height follows the alarm line.
  min = {kWidth, kHeight};
  // The one row of play is for FollowAlarm, which sets the height to 11 or 12; a lower limit would
  // leave no room for the alarm row.
  max = {kWidth, kHeight + 1};
}

void TClockWindow::HandleEvent(TEvent& event) {
  // The program finds an open clock by this broadcast (also while it is an icon).
  if (event.what == evBroadcast && event.message.command == cmFindClock) {
    ClearEvent(event);
    return;
  }
  TIconWindow::HandleEvent(event);
}

std::string TClockWindow::IconTitle() {
  const TLocalTime t = LocalTime();
  char buf[8];
  // Five past seven gives " 07:05", without the seconds that the icon row puts in at the next
  // tick.
  std::snprintf(buf, sizeof buf, " %02d:%02d", t.hour, t.minute);
  return buf;
}

TWindow* TClockWindow::CreateIcon(std::string_view iconTitle) {
  // Noted before the base call, which may set icon: the time row must go in once, when the icon is
  // first made, and not again for an existing one.
  const bool made = icon == nullptr;
  TWindow* i = TIconWindow::CreateIcon(made ? std::string_view(IconTitle()) : iconTitle);
  if (made && i) {
    TRect r = i->GetExtent();
    r.Grow(-1, -1);
    i->Insert(new TClockIconView(r));
  }
  return i;
}

TClockIconView::TClockIconView(const TRect& bounds) : TView(bounds) {
  eventMask |= evBroadcast;
  // Done in the constructor, so an icon row read from a stream is entered as well.
  TimeViews().Enter(this);
}

TClockIconView::~TClockIconView() {
  TimeViews().Leave(this);
}

const TPalette* TClockIconView::GetPalette() const {
  // The icon's own row colour.
  static const TPalette palette("\x06", 1);
  return &palette;
}

std::string TClockIconView::TimeTitle() {
  const TLocalTime t = LocalTime();
  return ClockTimeText(t.hour, t.minute, t.second);
}

void TClockIconView::Draw() {
  const auto* i = dynamic_cast<const TWindowIcon*>(owner);
  const std::string text = " " + (i ? i->IconTitleText : TimeTitle());
  WriteChar(0, 0, ' ', 1, size.x);
  WriteStr(0, 0, text.substr(0, static_cast<size_t>(size.x)), 1);
}

void TClockIconView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmSecondTick) {
    // The title is set before the redraw because Draw takes its text from the icon.
    if (auto* i = dynamic_cast<TWindowIcon*>(owner)) i->SetIconTitle(TimeTitle());
    DrawView();
  }
}

namespace {

void StoreClockWindow(TStream& s, const TClockWindow& w) {
  StoreWindowForm(s, w);
}

TClockWindow* LoadClockWindow(TStream& s) {
  auto* w = new TClockWindow(TClockWindow::TLoading{});
  if (!LoadWindowForm(s, *w)) return w;
  for (TView* v : w->SubViews())
    if (auto* c = dynamic_cast<TCalendarView*>(v)) w->calendar = c;
  if (!w->calendar) {
    // A window without a calendar is refused. The object is returned all the same, and the error
    // in the stream tells the caller that loading failed.
    s.Error(TStreamStatus::stFormatError);
    return w;
  }
  TimeViews().Enter(w);
  return w;
}

void StoreCalendar(TStream& s, const TCalendarView& v) {
  StoreViewForm(s, v);
  // Today's date and alarmLineShown are not stored: the constructor reads the date, and
  // FollowAlarm takes the flag from the window's height.
  s.WriteU16(static_cast<uint16_t>(v.shownYear));
  s.WriteU16(static_cast<uint16_t>(v.shownMonth));
}

TCalendarView* LoadCalendar(TStream& s) {
  auto* v = new TCalendarView(TRect(0, 0, 1, 1));
  if (!LoadViewForm(s, *v)) return v;
  const int year = s.ReadU16(), month = s.ReadU16();
  // These are the limits NextMonth and PreviousMonth keep; a stored month of 0 or 13 is an error
  // and is not wrapped round.
  if (!s.Ok() || year < 1 || year > 9999 || month < 1 || month > 12) {
    s.Error(TStreamStatus::stFormatError);
    return v;
  }
  v->shownYear = year;
  v->shownMonth = month;
  return v;
}

void StoreClockIcon(TStream& s, const TClockIconView& v) {
  StoreViewForm(s, v);
}

TClockIconView* LoadClockIcon(TStream& s) {
  auto* v = new TClockIconView(TRect(0, 0, 1, 1));
  LoadViewForm(s, *v);
  return v;
}

}  // namespace

void RegisterClockStreamTypes() {
  RegisterType<TClockWindow, TView>(kClockWindowType, "TClockWindow", LoadClockWindow,
                                    StoreClockWindow);
  RegisterType<TCalendarView, TView>(kCalendarType, "TCalendarView", LoadCalendar, StoreCalendar);
  RegisterType<TClockIconView, TView>(kClockIconType, "TClockIconView", LoadClockIcon,
                                      StoreClockIcon);
}

}  // namespace quill
