#pragma once
// The dialog "Bildschirmschoner": on or off with the waiting time in minutes, and the type
// (moving message, dimmer, black screen). The settings change only on OK; a saver that is
// showing is not touched by them.
#include "common/help_contexts.h"
#include "common/options.h"
#include "textui/dialog.h"

namespace quill {

class TInputLine;
class TRadioButtons;

class TScreenSaverDialog : public TDialog {
 public:
  TScreenSaverDialog();
  void SetSettings(const TScreenSaverSettings& settings);
  // The settings as the controls show them; the minutes stay as given when the field holds no
  // number of 1..99 (the range check refuses OK then).
  TScreenSaverSettings GetSettings(const TScreenSaverSettings& given) const;

  TRadioButtons* activation = nullptr;
  TInputLine* minutes = nullptr;
  TRadioButtons* type = nullptr;
};

// Runs the dialog on the desktop; true when OK took the values over.
bool RunScreenSaverOptions(TScreenSaverSettings& settings);

}  // namespace quill
