#pragma once
// The position indicator of a text window: 13 cells in the bottom frame line showing the
// modified, column-block and line-drawing flags and the cursor's line and column.
#include "textui/view.h"

namespace quill {

class TTextIndicator : public TView {
 public:
  explicit TTextIndicator(const TRect& bounds);

  void Draw() override;
  void SetState(uint16_t aState, bool enable) override;
  const TPalette* GetPalette() const override;
  void SetValue(int line, int col, bool modified, bool lineDraw);

  int Line = 1;
  int Col = 1;
  bool Modified = false;
  bool LineDraw = false;

 private:
  bool shownColumns_ = false;
};

}  // namespace quill
