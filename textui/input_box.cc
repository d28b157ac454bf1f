/*
 * Builds a dialog around one input line, runs it modally on the desktop and hands back the command
 * that ended it. inputBox only works out a centred rectangle; inputBoxRect does the rest and
 * destroys the dialog itself.
 */
#include "textui/input_box.h"

#include <algorithm>

#include "textui/button.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/program.h"

namespace quill {

uint16_t inputBox(std::string_view title, std::string_view label, std::string& text, int limit,
                  TValidator* validator) {
  TRect r(0, 0, 60, 8);
  if (TProgram::deskTop) {
    TPoint d = TProgram::deskTop->size;
    r.Move((d.x - r.Width()) / 2, (d.y - r.Height()) / 2);
  }
  return inputBoxRect(r, title, label, text, limit, validator);
}

uint16_t inputBoxRect(const TRect& bounds, std::string_view title, std::string_view label,
                      std::string& text, int limit, TValidator* validator) {
  if (!TProgram::deskTop || !TProgram::application) {
    // The input line normally takes over the validator, but on this path none is created, so it is
    // released here.
    delete validator;
    return cmCancel;
  }
  auto* dialog = new TDialog(bounds, title);
  int labelWidth = CStrLen(label) + 3;
  int w = dialog->size.x;
  // The input starts at the middle at the latest: a 10 character label in a 60 wide dialog gives
  // min(14, 30) = 14.
  int inputX = std::min(labelWidth + 1, w / 2);
  auto* input = new TInputLine(TRect(inputX, 2, w - 3, 3), limit, validator);
  dialog->Insert(input);
  dialog->Insert(new TLabel(TRect(2, 2, inputX, 3), label, input));
  int y = dialog->size.y - 3;
  dialog->Insert(new TButton(TRect(w - 24, y, w - 14, y + 2), "O~K~", cmOK, bfDefault));
  dialog->Insert(new TButton(TRect(w - 12, y, w - 2, y + 2), "Abbruch", cmCancel, bfNormal));
  input->SetText(text);
  uint16_t result = cmCancel;
  TProgram::deskTop->Insert(dialog);
  result = TProgram::deskTop->ExecView(dialog);
  // The text must be fetched before Destroy, which ends the input line too.
  if (result != cmCancel) text = input->Text();
  TProgram::deskTop->Destroy(dialog);
  return result;
}

}  // namespace quill
