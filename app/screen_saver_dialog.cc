/*
 * Lets the user edit the saver settings in a modal dialog. RunScreenSaverOptions fills the
 * controls through SetSettings, runs the dialog and reads them back through GetSettings only after
 * cmOK. Button positions carry the meaning: activation 0 is on and 1 is off, and the position in
 * type is the saver type itself.
 */
#include "app/screen_saver_dialog.h"

#include <string>

#include "app/options_dialog_parts.h"
#include "textui/modal_view.h"
#include "textui/validator.h"

namespace quill {

using namespace options_parts;

TScreenSaverDialog::TScreenSaverDialog() : TDialog(TRect(0, 0, 42, 13), "Bildschirmschoner") {
  options |= ofCentered;
  helpCtx = hcScreenSaverDialog;
  activation = InsertCluster<TRadioButtons>(this, TRect(3, 2, 39, 4),
                                            {"~A~ktivierung nach      Minuten", "A~u~s"},
                                            {hcSaverOn, hcSaverOff});
  // The minutes sit inside the blank of the first button's text.
  minutes = InsertInput(this, TRect(25, 2, 29, 3), 2,
                        new TRangeValidator(kMinSaverMinutes, kMaxSaverMinutes), hcSaverMinutes);
  // The order of the buttons is the saver's own numbering: 0 moving message, 1 dimmer, 2 black
  // screen.
  type = InsertCluster<TRadioButtons>(this, TRect(3, 6, 39, 9),
                                      {"~B~ewegte Meldung", "~D~immer", "~S~chwarzer Bildschirm"},
                                      {hcSaverMoving, hcSaverDimmer, hcSaverBlack});
  Insert(new TLabel(TRect(2, 5, 11, 6), "Typ", type));
  auto button = [this](int x, const char* text, uint16_t command, uint8_t buttonFlags,
                       uint16_t ctx) {
    auto* b = new TButton(TRect(x, 10, x + 10, 12), text, command, buttonFlags);
    b->helpCtx = ctx;
    Insert(b);
  };
  button(3, "O~k~", cmOK, bfDefault, hcDialogAccept);
  button(16, "~H~ilfe", cmHelp, bfNormal, hcDialogHelp);
  button(29, "Abbruch", cmCancel, bfNormal, hcDialogDiscard);
  FocusFirst();
}

void TScreenSaverDialog::SetSettings(const TScreenSaverSettings& settings) {
  activation->value = settings.On ? 0 : 1;
  activation->sel = static_cast<int>(activation->value);
  minutes->SetText(std::to_string(settings.Minutes));
  // A stored type beyond the known ones selects the first button.
  type->value = settings.Type < kSaverTypeCount ? settings.Type : 0;
  type->sel = static_cast<int>(type->value);
  DrawView();
}

// Starts from a copy of given, so whatever the controls do not cover is carried over.
TScreenSaverSettings TScreenSaverDialog::GetSettings(const TScreenSaverSettings& given) const {
  TScreenSaverSettings s = given;
  s.On = activation->value == 0;
  s.Type = static_cast<uint8_t>(type->value);
  const std::string& text = minutes->Text();
  unsigned m = 0;
  // At most two digits keep m within 99. "07" gives 7, while "7a" or an empty field clears digits
  // and leaves the given minutes.
  bool digits = !text.empty() && text.size() <= 2;
  for (char c : text) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) m = m * 10 + static_cast<unsigned>(c - '0');
  }
  if (digits && m >= kMinSaverMinutes && m <= kMaxSaverMinutes) s.Minutes = static_cast<uint8_t>(m);
  return s;
}

bool RunScreenSaverOptions(TScreenSaverSettings& settings) {
  TModalView<TScreenSaverDialog> d;
  d->SetSettings(settings);
  if (d.Run() != cmOK) return false;
  settings = d->GetSettings(settings);
  return true;
}

}  // namespace quill
