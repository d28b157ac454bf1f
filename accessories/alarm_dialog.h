#pragma once
// The dialog "Timer": the alarm time as HH:MM or HH:MM:SS; OK arms the alarm for its next
// occurrence, the clear button clears it (disabled while none is armed), "Abbruch" leaves it as it
// was. While the dialog is open the alarm does not ring.
#include <string>
#include <string_view>

#include "textui/dialog.h"

namespace quill {

class TInputLine;

class TAlarmDialog : public TDialog {
 public:
  TAlarmDialog();
  void HandleEvent(TEvent& event) override;
  TInputLine* time = nullptr;
};

// "HH:MM" or "HH:MM:SS", two digits each, hour below 24, minute and second below 60.
bool ParseAlarmTime(std::string_view text, int& hour, int& minute, int& second);

// Runs the dialog (again after "Ungültige Eingabe!") and arms or clears the alarm.
void RunAlarmDialog();

}  // namespace quill
