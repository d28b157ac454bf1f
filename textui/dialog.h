#pragma once
// A TDialog is a window for controls, run modally (ExecView) or left on the desktop. Esc
// answers cmCancel, Enter presses the default button, Tab/Shift-Tab move the focus through the
// controls in the order they were inserted. The dialog's data record is the concatenation of
// its controls' records in that order.
#include <string_view>
#include <vector>

#include "textui/window.h"

namespace quill {

inline constexpr int dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2;

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);

  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  uint16_t Execute() override;

  // Record transfer through the controls in insertion order.
  size_t DataSize();
  void GetData(void* rec);
  void SetData(const void* rec);

  // Sub-views in insertion order (back to front).
  std::vector<TView*> Controls() const;
  // Focuses the first selectable control (or initialFocus when set).
  void FocusFirst();

  // The control that has the focus when the dialog starts; nullptr = the first control.
  TView* initialFocus = nullptr;
  int dialogPalette = dpGrayDialog;

 private:
  bool executed_ = false;
};

}  // namespace quill
