/*
 * Translates between the two controls of the dialog and the single byte that describes the
 * display: the radio buttons say whether decimals are fixed, the number field how many.
 */
#include "accessories/calc_dialog.h"

#include "accessories/number_input_line.h"
#include "common/help_contexts.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/label.h"
#include "textui/modal_view.h"

namespace quill {

namespace {

class TDecimalDialog : public TDialog {
 public:
  TDecimalDialog() : TDialog(TRect(0, 0, 33, 12), "Dezimaldarstellung") {
    options |= ofCentered;
    helpCtx = hcDecimalDialog;
    mode = new TRadioButtons(TRect(3, 3, 30, 5), {"~F~liesskomma", "F~e~stkomma"});
    mode->helpCtx = hcDecimalMode;
    Insert(mode);
    Insert(new TLabel(TRect(2, 2, 16, 3), "~D~arstellung", mode));
    places = new TNumberInputLine(TRect(23, 6, 27, 7), 2, 0, 18, nlEmptyZero);
    places->helpCtx = hcDecimalPlaces;
    Insert(places);
    Insert(new TLabel(TRect(2, 6, 23, 7), "Festkomma~s~tellen: ", places));
    Insert(new TButton(TRect(4, 9, 14, 11), "O~k~", cmOK, bfDefault));
    Insert(new TButton(TRect(17, 9, 28, 11), "Abbruch", cmCancel, bfNormal));
  }
  TRadioButtons* mode = nullptr;
  TNumberInputLine* places = nullptr;
};

}  // namespace

bool RunDecimalDisplayDialog(uint8_t& fixed) {
  TModalView<TDecimalDialog> d;
  // The values follow the order of the radio button texts: 0 is floating, 1 is fixed. A byte of
  // 255 selects floating and puts 0 in the number field.
  d->mode->value = fixed <= 18 ? 1 : 0;
  d->places->SetValue(fixed <= 18 ? fixed : 0);
  if (d.Run() != cmOK) return false;
  int32_t places = 0;
  // A number that can't be read or is out of range counts as 0 decimals; with floating display
  // chosen it has no effect.
  if (!d->places->Value(places) || places < 0 || places > 18) places = 0;
  fixed = d->mode->value == 1 ? static_cast<uint8_t>(places) : 255;
  return true;
}

}  // namespace quill
