/*
 * Asks for an alarm time and turns the answer into a change of the alarm state. RunAlarmDialog
 * builds a new dialog for each attempt, and after OK it passes the typed text to ParseAlarmTime;
 * only a text that parses arms the alarm. The clear button ends the dialog with a command of its
 * own, which the loop treats as disarming.
 */
#include "accessories/alarm_dialog.h"

#include "accessories/alarm_state.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/message_box.h"
#include "common/time_views.h"
#include "textui/button.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/modal_view.h"

namespace quill {

namespace {

// The value is stored before the limit is checked, so it can change although the result is false:
// "25" with limit 24 stores 25.
bool TwoDigits(std::string_view text, size_t at, int limit, int& value) {
  if (at + 2 > text.size()) return false;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  value = (a - '0') * 10 + (b - '0');
  return value < limit;
}

}  // namespace

TAlarmDialog::TAlarmDialog() : TDialog(TRect(0, 0, 52, 7), "Timer") {
  options |= ofCentered;
  helpCtx = hcAlarmDialog;
  time = new TInputLine(TRect(21, 2, 31, 3), 8);
  time->helpCtx = hcAlarmTime;
  Insert(time);
  Insert(new TLabel(TRect(5, 2, 18, 3), "~A~larmzeit:", time));
  auto button = [this](int x, const char* text, uint16_t command, uint8_t buttonFlags,
                       uint16_t ctx) {
    auto* b = new TButton(TRect(x, 4, x + 11, 6), text, command, buttonFlags);
    b->helpCtx = ctx;
    Insert(b);
  };
  button(3, "O~K~", cmOK, bfDefault, hcDialogAccept);
  button(15, "Abbruch", cmCancel, bfNormal, hcDialogDiscard);
  button(27, "~L~\x94schen", cmAlarmClear, bfNormal, hcAlarmClear);
  button(39, "~H~ilfe", cmHelp, bfNormal, hcDialogHelp);
  FocusFirst();
}

void TAlarmDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  // EndModal is called only while the dialog runs modally; the event is then cleared so that
  // nobody handles the command again.
  if (event.what == evCommand && event.message.command == cmAlarmClear && (state & sfModal)) {
    EndModal(cmAlarmClear);
    ClearEvent(event);
  }
}

bool ParseAlarmTime(std::string_view text, int& hour, int& minute, int& second) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // The exact length keeps text[2] and text[5] below within bounds. "07:05" passes, "7:05" has
  // four characters and is refused.
  if (text.size() != 5 && text.size() != 8) return false;
  second = 0;
  if (!TwoDigits(text, 0, 24, hour) || text[2] != ':' || !TwoDigits(text, 3, 60, minute))
    return false;
  return text.size() == 5 || (text[5] == ':' && TwoDigits(text, 6, 60, second));
}

void RunAlarmDialog() {
  TAlarm& alarm = Alarm();
  if (alarm.dialogOpen) return;
  // The copy is taken before dialogOpen is set, so restoring it after a cancel does not bring that
  // flag back.
  const TAlarm remembered = alarm;
  alarm.dialogOpen = true;
  // The text lives outside the loop, so after a wrong input the next dialog shows what was typed.
  std::string text = alarm.TimeText();
  for (;;) {
    TModalView<TAlarmDialog> d;
    d->time->SetText(text);
    const uint16_t result = d.Run();
    if (result == cmAlarmClear) {
      alarm.Disarm();
      break;
    }
    if (result != cmOK) {
      alarm = remembered;
      break;
    }
    text = d->time->Text();
    int hour = 0, minute = 0, second = 0;
    if (ParseAlarmTime(text, hour, minute, second)) {
      alarm.Arm(hour, minute, second, LocalTime());
      break;
    }
    MessageBox("Ung\x81ltige Eingabe!", mfError | mfOKButton);
  }
  alarm.dialogOpen = false;
  // The clock shows the alarm line at once (or no more).
  TimeViews().Broadcast();
}

}  // namespace quill
