#pragma once
// A TScroller is a view onto a larger area (limit) of which it shows the part starting at
// delta; its scroll bars and the cursor keys move delta. Derived classes draw the content.
#include "textui/view.h"

namespace quill {

class TScrollBar;

class TScroller : public TView {
 public:
  TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

  void ChangeBounds(const TRect& bounds) override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  // Called when delta changed (redraws by default).
  virtual void ScrollDraw();
  void ScrollTo(int x, int y);
  void SetLimit(int x, int y);

  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;
  TPoint delta;
  TPoint limit;

 protected:
  void CheckDelta();
  void UpdateBars();

 private:
  bool updating_ = false;
};

}  // namespace quill
