#pragma once
// The clock window "Zeit": a month calendar with the running time (and the alarm time while
// an alarm is armed). Reduced to an icon, the icon's title shows the time, every second.
#include <string>
#include <string_view>

#include "editor/window_icon.h"

namespace quill {

class TCalendarView;

class TClockWindow : public TIconWindow {
 public:
  TClockWindow();
  ~TClockWindow() override;

  void HandleEvent(TEvent& event) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  // The icon's title is the time (" HH:MM"); its row is a TClockIconView.
  TWindow* CreateIcon(std::string_view iconTitle) override;
  std::string IconTitle() override;

  TCalendarView* calendar = nullptr;

  // For the stream loader: a window that enters the time views once its views are read.
  struct TLoading {};
  explicit TClockWindow(TLoading);
};

// The row of the clock's icon: puts the current time into the icon's title every second.
class TClockIconView : public TView {
 public:
  explicit TClockIconView(const TRect& bounds);
  ~TClockIconView() override;
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  const TPalette* GetPalette() const override;
  // The time as the icon shows it every second: " 7:05:09".
  static std::string TimeTitle();
};

// The window's stream forms (1003 window, 1002 calendar, 1023 icon row).
void RegisterClockStreamTypes();

}  // namespace quill
