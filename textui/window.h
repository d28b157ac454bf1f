#pragma once
// A TWindow is a framed group on the desktop with a title and an optional number 1..9 that
// Alt-1..Alt-9 selects. It can be moved, resized, zoomed and closed as its flags allow.
#include <string>
#include <string_view>

#include "textui/group.h"

namespace quill {

class TFrame;
class TScrollBar;

inline constexpr uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08,
                         wfMinimize = 0x10;
inline constexpr int wnNoNumber = 0;
// Window palettes.
inline constexpr int wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2;
// StandardScrollBar options.
inline constexpr uint16_t sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002;

// The smallest size of a window the user can make (the program may change it).
extern TPoint MinWinSize;

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string_view title, int number);
  ~TWindow() override;

  // Validates with cmClose and destroys the window.
  virtual void Close();
  // The title cut to maxSize characters (the frame asks with the room it has).
  virtual std::string GetTitle(int maxSize);
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  const TPalette* GetPalette() const override;
  TScrollBar* StandardScrollBar(uint16_t aOptions);
  // Toggles between the full desktop and zoomRect.
  virtual void Zoom();
  // Toggles sfMinimized; what that means (an icon) is the program's business.
  virtual void Minimize();
  // Creates the window's icon, if the program gives windows icons (none by default).
  virtual TWindow* CreateIcon(std::string_view iconTitle) {
    (void)iconTitle;
    return nullptr;
  }
  // Replaces the frame (a derived window with its own frame class calls this).
  void ReplaceFrame(TFrame* newFrame);
  bool IsZoomed();

  uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect zoomRect;
  int number = wnNoNumber;
  int palette = wpBlueWindow;
  TFrame* frame = nullptr;
  std::string title;
  TWindow* icon = nullptr;
};

}  // namespace quill
