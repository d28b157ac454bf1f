/*
 * Builds a dialog from a text and a set of button flags, runs it and returns the command that
 * ended it. messageBox centres a fixed size and leaves the rest to messageBoxRect. ExecuteDialog
 * deletes the dialog, which must therefore be made with new.
 */
#include "textui/msg_box.h"

#include <vector>

#include "textui/button.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/program.h"
#include "textui/static_text.h"

namespace quill {

std::function<void(uint16_t flags)> messageBoxHook;

const char* MessageBoxTitle(uint16_t flags) {
  switch (flags & 0x03) {
    case mfWarning: return "Warnung";
    case mfError: return "Fehler";
    case mfInformation: return "Information";
    default: return "Best\x84tigung";
  }
}

uint16_t messageBox(std::string_view text, uint16_t flags) {
  TRect r(0, 0, 40, 9);
  if (TProgram::deskTop) {
    TPoint d = TProgram::deskTop->size;
    // On a desktop of 80 by 23 the box of 40 by 9 lands at column 20, row 7.
    r.Move((d.x - r.Width()) / 2, (d.y - r.Height()) / 2);
  }
  return messageBoxRect(r, text, flags);
}

uint16_t messageBoxRect(const TRect& bounds, std::string_view text, uint16_t flags) {
  if (!TProgram::deskTop || !TProgram::application) return cmCancel;
  if (messageBoxHook) messageBoxHook(flags);
  auto* dialog = new TDialog(bounds, MessageBoxTitle(flags));
  int w = dialog->size.x, h = dialog->size.y;
  dialog->Insert(new TStaticText(TRect(3, 2, w - 2, h - 3), text));

  struct ButtonSpec {
    uint16_t flag;
    const char* title;
    uint16_t command;
  };
  static const ButtonSpec kButtons[] = {{mfYesButton, "~J~a", cmYes},
                                        {mfNoButton, "~N~ein", cmNo},
                                        {mfOKButton, "O~K~", cmOK},
                                        {mfCancelButton, "Abbruch", cmCancel}};
  std::vector<TButton*> buttons;
  for (const ButtonSpec& spec : kButtons) {
    if (!(flags & spec.flag)) continue;
    buttons.push_back(new TButton(TRect(0, 0, 10, 2), spec.title, spec.command,
                                  buttons.empty() ? bfDefault : bfNormal));
  }
  // Buttons are 10 wide with gaps of 2, and the last has no gap after it. Two of them take 2 * 12
  // - 2 = 22 columns, so in a width of 40 they start at 9 and 21.
  int total = static_cast<int>(buttons.size()) * 12 - 2;
  int x = (w - total) / 2;
  for (TButton* b : buttons) {
    b->MoveTo(x, h - 3);
    dialog->Insert(b);
    x += 12;
  }
  if (!buttons.empty()) dialog->initialFocus = buttons.front();
  return TProgram::application->ExecuteDialog(dialog);
}

}  // namespace quill
