#pragma once
// A TListViewer shows range items in one or more columns with a focused item, scrolled by an
// optional vertical and horizontal scroll bar. Derived classes supply GetText. Selecting an
// item (Space, double click) broadcasts cmListItemSelected to the owner.
#include <string>

#include "textui/view.h"

namespace quill {

class TScrollBar;

class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;

  virtual std::string GetText(int item, int maxLen) const;
  virtual bool IsSelected(int item) const { return item == focused; }
  virtual void SelectItem(int item);
  virtual void FocusItem(int item);
  // Focuses item when it exists (clamped otherwise).
  void FocusItemNum(int item);
  void SetRange(int aRange);

  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;
  int numCols;
  int topItem = 0;
  int focused = 0;
  int range = 0;
  int indent = 0;  // first character shown (horizontal scrolling)

 protected:
  int ItemAt(TPoint local) const;
  int ColWidth() const;
  void UpdateScrollBars();
};

}  // namespace quill
