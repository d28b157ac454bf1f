/*
 * Edits the message table through a window of ten rows sliding over it. top_ is the number shown
 * in the first row; StoreRows and LoadRows move text between the input lines and the working copy
 * at that offset. Keys and the scroll bar both end in ScrollTo, which keeps rows, labels and bar
 * in step. The caller's table changes only when the dialog ends with OK.
 */
#include "devtools/error_messages_dialog.h"

#include <algorithm>
#include <cstdio>

#include "common/help_contexts.h"
#include "devtools/eval_dialog_parts.h"
#include "platform/key_codes.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {

using namespace eval_parts;

namespace {

constexpr int kFirstRowY = 2;

std::string NumberLabel(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d:", n);
  return buf;
}

}  // namespace

TErrorMessagesDialog::TErrorMessagesDialog(const TErrorMessages& table)
    : TDialog(TRect(0, 0, 61, 16), "Fehlermeldungen bestimmen"), work_(table) {
  options |= ofCentered;
  helpCtx = hcErrorMessagesDialog;
  for (int i = 0; i < kRows; ++i) {
    inputs[static_cast<size_t>(i)] =
        InsertInput(this, TRect(8, kFirstRowY + i, 57, kFirstRowY + i + 1),
                    static_cast<int>(kMaxErrorMessageLength), hcErrorMessageInput);
    auto* label = new TLabel(TRect(2, kFirstRowY + i, 7, kFirstRowY + i + 1), NumberLabel(i),
                             inputs[static_cast<size_t>(i)]);
    labels[static_cast<size_t>(i)] = label;
    Insert(label);
  }
  InsertLabel(this, 1, 1, "Nr.   ~F~ehlermeldung", inputs[0]);
  bar = new TScrollBar(TRect(58, kFirstRowY, 59, kFirstRowY + kRows));
  bar->SetParams(0, 0, kMaxTop, kRows, 1);
  Insert(bar);
  InsertButton(this, 8, 13, 11, "~H~ilfe", cmHelp, bfNormal);
  InsertButton(this, 20, 13, 11, "O~K~", cmOK, bfDefault);
  InsertButton(this, 32, 13, 11, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  LoadRows();
  FocusFirst();
}

int TErrorMessagesDialog::FocusedRow() const {
  for (int i = 0; i < kRows; ++i)
    if (current == inputs[static_cast<size_t>(i)]) return i;
  return -1;
}

void TErrorMessagesDialog::StoreRows() {
  for (int i = 0; i < kRows; ++i) work_.Set(top_ + i, inputs[static_cast<size_t>(i)]->Text());
}

void TErrorMessagesDialog::LoadRows() {
  for (int i = 0; i < kRows; ++i) {
    TInputLine* in = inputs[static_cast<size_t>(i)];
    in->SetText(work_.At(top_ + i));
    in->SelectAll(in == current);
    labels[static_cast<size_t>(i)]->text = NumberLabel(top_ + i);
    labels[static_cast<size_t>(i)]->DrawView();
  }
  // After a scroll from the bar the values already agree. A cmScrollBarChanged that arrives with
  // the value top_ has no effect, because ScrollTo returns early, so the two cannot drive each
  // other in a loop.
  if (bar->value != top_) bar->SetParams(top_, 0, kMaxTop, kRows, 1);
}

void TErrorMessagesDialog::ScrollTo(int top) {
  top = std::clamp(top, 0, kMaxTop);
  if (top == top_) return;
  // Must run before top_ changes, since StoreRows files the rows under the old numbers; afterwards
  // the edits would land in the wrong entries.
  StoreRows();
  top_ = top;
  LoadRows();
}

const TErrorMessages& TErrorMessagesDialog::Work() {
  StoreRows();
  return work_;
}

void TErrorMessagesDialog::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    const int row = FocusedRow();
    const TKeyCode key = event.keyDown.keyCode;
    // Only taken while an input line has the focus; on a button these keys go on to TDialog.
    if (row >= 0 && (key == kbUp || key == kbDown || key == kbPgUp || key == kbPgDn)) {
      if (key == kbUp) {
        if (row > 0)
          inputs[static_cast<size_t>(row - 1)]->Select();
        else
          ScrollTo(top_ - 1);
      } else if (key == kbDown) {
        if (row < kRows - 1)
          inputs[static_cast<size_t>(row + 1)]->Select();
        else
          ScrollTo(top_ + 1);
      } else {
        // ScrollTo clamps the page step: from 240, PgDn asks for 250 and gets 246; from 4, PgUp
        // asks for -6 and gets 0.
        ScrollTo(top_ + (key == kbPgUp ? -kRows : kRows));
      }
      ClearEvent(event);
      return;
    }
  }
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
      event.message.infoPtr == bar) {
    ScrollTo(bar->value);
    ClearEvent(event);
    return;
  }
  TDialog::HandleEvent(event);
}

bool RunErrorMessagesDialog(TErrorMessages& table) {
  if (!TProgram::deskTop) return false;
  auto* d = new TErrorMessagesDialog(table);
  const bool ok = TProgram::deskTop->ExecView(d) == cmOK;
  // Work first stores the visible rows, as edits made since the last scroll exist only in the
  // input lines. It returns a reference into the dialog, so the copy must precede the delete.
  if (ok) table = d->Work();
  delete d;
  return ok;
}

}  // namespace quill
