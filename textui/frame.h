#pragma once
// A TFrame is the border of a window: double lines while the window is active, single lines
// otherwise; it shows the title, the window number and the close and zoom icons, and lets
// the mouse move the window by its top line and resize it by the lower-right corner.
#include "textui/view.h"

namespace quill {

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  const TPalette* GetPalette() const override;

  // Icon texts (~ marks the part in the icon colour).
  static const char* closeIcon;
  static const char* closeIconPressed;
  static const char* zoomIcon;
  static const char* unZoomIcon;
  static const char* dragIcon;

 protected:
  // Draws one row of the frame into b (the title row, a middle row or the bottom row).
  void FrameLine(TDrawBuffer& b, int y, uint8_t frameAttr);

 private:
  bool closePressed_ = false;
};

}  // namespace quill
