#pragma once
// The calculator window "Rechner": a display line with an exponent field, the base selector,
// the modifier boxes for the trigonometric keys and a keypad of buttons. It can be moved,
// closed and reduced to an icon, not resized; it is kept with its whole state in the desktop.
#include <string>

#include "editor/window_icon.h"

namespace quill {

class TCalcKeys;
class TCalcDisplay;
class TCalcBaseButtons;
class TCalcAngleBoxes;
class TInputLine;

class TCalcWindow : public TIconWindow {
 public:
  TCalcWindow();
  // For the stream reader: the window without its views.
  struct TLoading {};
  explicit TCalcWindow(TLoading);

  void HandleEvent(TEvent& event) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  const TPalette* GetPalette() const override;
  std::string IconTitle() override { return "Rechner"; }

  // Puts the buttons, the base selector and the modifier boxes in the state the base and the
  // error state ask for, and redraws the display line and the exponent field.
  void SyncControls();
  // AC: the base selector back to decimal.
  void ResetBase();
  // Finds the views among the sub-views (after reading them from a stream).
  bool FindViews();

  TCalcKeys* keys = nullptr;
  TCalcDisplay* display = nullptr;
  TInputLine* exponentField = nullptr;
  TCalcBaseButtons* baseButtons = nullptr;
  TCalcAngleBoxes* angleBoxes = nullptr;
};

// The stream forms of the window and its views (1030..1036).
void RegisterCalculatorStreamTypes();

}  // namespace quill
