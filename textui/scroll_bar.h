#pragma once
// A TScrollBar shows and sets a value between minVal and maxVal: arrows step by arStep, the
// page areas by pgStep, the thumb can be dragged. Every change is broadcast to the owner as
// cmScrollBarChanged.
#include "textui/view.h"

namespace quill {

// Parts of a scroll bar (as GetPartCode reports them).
inline constexpr int sbLeftArrow = 0, sbRightArrow = 1, sbPageLeft = 2, sbPageRight = 3,
                     sbUpArrow = 4, sbDownArrow = 5, sbPageUp = 6, sbPageDown = 7, sbIndicator = 8;

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  const TPalette* GetPalette() const override;
  // Called after the value changed (broadcasts cmScrollBarChanged).
  virtual void ScrollDraw();
  virtual int ScrollStep(int part);
  void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
  void SetRange(int aMin, int aMax) { SetParams(value, aMin, aMax, pgStep, arStep); }
  void SetStep(int aPgStep, int aArStep) { SetParams(value, minVal, maxVal, aPgStep, aArStep); }
  void SetValue(int aValue) { SetParams(aValue, minVal, maxVal, pgStep, arStep); }
  bool Vertical() const { return size.x == 1; }

  int value = 0;
  int minVal = 0;
  int maxVal = 0;
  int pgStep = 1;
  int arStep = 1;
  // Up/left arrow, down/right arrow, page area, thumb, page area of an empty range.
  char chars[5];

 protected:
  void DrawPos(int pos);
  int GetPos() const;
  int GetSize() const;
  int GetPartCode(TPoint mouse) const;
};

}  // namespace quill
