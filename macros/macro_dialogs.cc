/*
 * Builds and runs two modal dialogs on the program's desktop. Each Run function creates its
 * dialog, executes it, takes the result out and only then deletes it. Without a desktop or a valid
 * view the key query answers Esc and the repeat dialog cmCancel, so callers need no separate error
 * path.
 */
#include "macros/macro_dialogs.h"

#include "common/commands.h"
#include "common/key_name.h"
#include "macros/macro_list.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/dialog_data.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/program.h"
#include "textui/static_text.h"

namespace quill {
namespace {

constexpr uint16_t hcKeyQuery = 422, hcRepeatDialog = 1240, hcRepeatCount = 258,
                   hcUpdateWindows = 345;
constexpr uint8_t kRepeatHistory = 114;

// The dialog's record as its controls lay it out: the count (length byte and 4 characters),
// then the check-box word.
struct TRepeatRecord {
  // One length byte, four characters and two flag bytes; the size must match what SetData and
  // GetData transfer.
  uint8_t bytes[7] = {};
  // Low byte first: 0x0001 is stored as 1, 0, and Flags puts it together the same way.
  void SetFlags(uint16_t f) {
    bytes[5] = static_cast<uint8_t>(f & 0xFF);
    bytes[6] = static_cast<uint8_t>(f >> 8);
  }
  uint16_t Flags() const { return static_cast<uint16_t>(bytes[5] | bytes[6] << 8); }
};

}  // namespace

TKeyQuery::TKeyQuery(std::string_view prompt, bool keepCase)
    : TDialog(TRect(0, 0, static_cast<int>(prompt.size()) + 4, 5), "Tastenabfrage"),
      keepCase_(keepCase) {
  options |= ofCentered;
  helpCtx = hcKeyQuery;
  Insert(new TStaticText(TRect(2, 2, 2 + static_cast<int>(prompt.size()), 3), prompt));
}

void TKeyQuery::HandleEvent(TEvent& event) {
  // Keys are taken before TDialog sees them, so Esc and Enter are answers too and also end the
  // dialog with cmOK.
  if (event.what == evKeyDown) {
    TKeyCode k = event.keyDown.keyCode;
    answer_ = {keepCase_ ? k : MacroKeyUpper(k),
               static_cast<uint8_t>(event.keyDown.controlKeyState & 0xFF)};
    ClearEvent(event);
    EndModal(cmOK);
    return;
  }
  TDialog::HandleEvent(event);
  // Reached only by a command that TDialog left uncleared.
  if (event.what == evCommand) answer_ = {kbEsc, 0};
}

TQueriedKey RunKeyQuery(std::string_view prompt, bool keepCase) {
  TDeskTop* desk = TProgram::deskTop;
  if (!desk) return {kbEsc, 0};
  auto* d = new TKeyQuery(prompt, keepCase);
  if (!TProgram::application->ValidView(d)) return {kbEsc, 0};
  desk->helpCtx = hcKeyQuery;
  const uint16_t result = desk->ExecView(d);
  // The desktop's context is set to hcNoContext, not to the value it had before the query.
  desk->helpCtx = hcNoContext;
  // Copied out here because Answer returns a reference into the dialog deleted next.
  TQueriedKey answer = result == cmOK ? d->Answer() : TQueriedKey{kbEsc, 0};
  delete d;
  return answer;
}

TDialog* MakeRepeatDialog() {
  auto* d = new TDialog(TRect(0, 0, 37, 9), "Makro wiederholen");
  d->options |= ofCentered;
  d->helpCtx = hcRepeatDialog;
  // Created first because the label and the history both link to it. It must also be inserted
  // before the check boxes, since the record holds the count ahead of the flags.
  auto* count = new TInputLine(TRect(26, 2, 32, 3), 4);
  count->helpCtx = hcRepeatCount;
  d->Insert(count);
  d->Insert(new TLabel(TRect(1, 2, 24, 3), "~A~nzahl Wiederholungen:", count));
  d->Insert(new THistory(TRect(32, 2, 35, 3), count, kRepeatHistory));
  auto* update = new TCheckBoxes(TRect(2, 4, 35, 5), {"~F~enster aktualisieren"});
  update->helpCtx = hcUpdateWindows;
  d->Insert(update);
  d->Insert(new TButton(TRect(2, 6, 13, 8), "~H~ilfe", cmHelp, bfNormal));
  d->Insert(new TButton(TRect(14, 6, 23, 8), "O~K~", cmOK, bfDefault));
  d->Insert(new TButton(TRect(24, 6, 35, 8), "Abbruch", cmCancel, bfNormal));
  return d;
}

uint16_t RunRepeatDialog(TRepeatData& data) {
  TDeskTop* desk = TProgram::deskTop;
  if (!desk) return cmCancel;
  TDialog* d = MakeRepeatDialog();
  if (!TProgram::application->ValidView(d)) return cmCancel;
  TRepeatRecord rec;
  PutStringField(rec.bytes, data.count, 4);
  rec.SetFlags(data.flags);
  d->SetData(&rec);
  const uint16_t result = desk->ExecView(d);
  // data changes only on cmOK, so a cancelled dialog leaves the caller's count and flags as they
  // were.
  if (result == cmOK) {
    d->GetData(&rec);
    data.count = GetStringField(rec.bytes, 4);
    data.flags = rec.Flags();
  }
  delete d;
  return result;
}

}  // namespace quill
