#pragma once
// Window icons. A TIconWindow can be reduced to a TWindowIcon: a small three-row window on
// the desktop that carries the window's number and title and brings the window back.
#include <string>
#include <string_view>

#include "textui/window.h"

namespace quill {

class TWindowIcon;

// A window that can be minimised: it owns an icon (created hidden; the program inserts it
// into the desktop with the window) and swaps itself with the icon when sfMinimized changes.
class TIconWindow : public TWindow {
 public:
  TIconWindow(const TRect& bounds, std::string_view title, int number);
  ~TIconWindow() override;

  TWindow* CreateIcon(std::string_view title) override;
  void SetState(uint16_t aState, bool enable) override;
  void HandleEvent(TEvent& event) override;
  // The title the icon shows (the window title by default).
  virtual std::string IconTitle();
  // Rebuilds the icon's title and number after the window's changed.
  void UpdateIcon();
  TWindowIcon* Icon() const;
};

class TWindowIcon : public TWindow {
 public:
  TWindowIcon(std::string_view iconTitle, TWindow* window);

  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  void Draw() override;
  // The icon's place for its number: column 3, row 2n + 1 (row 21 without a number).
  static TRect HomeBounds(std::string_view iconTitle, int number);
  void SetIconTitle(std::string_view iconTitle);
  void MoveHome();
  TWindow* Window() const { return icon; }  // the icon's link names its window

  std::string IconTitleText;

 private:
  void Restore();
};

}  // namespace quill
