/*
 * Runs the modal list that serves both as window list and as pick list, with the mode choosing
 * titles, buttons and result codes. The caller fills the rows with SetWindows or SetPicks, runs
 * the dialog and then reads the choice back. Keys, buttons and the list's own selection broadcast
 * all meet in ChooseIndex, which stores the row before it ends the modal state. Which commands are
 * enabled is shared through TView's static functions, so it is recomputed at each event and
 * restored on destruction.
 */
#include "lists/list_dialog.h"

#include "common/commands.h"
#include "common/help_contexts.h"
#include "editor/text_windows.h"
#include "platform/key_codes.h"
#include "textui/button.h"
#include "textui/label.h"
#include "textui/list_box.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// The digits 1..9 beside the rows of the pick list: bright where the row holds an entry.
class TPickDigits : public TView {
 public:
  TPickDigits(const TRect& bounds, const TListBox& list) : TView(bounds), list_(list) {}

  void Draw() override {
    for (int row = 0; row < size.y; ++row) {
      // With topItem 5 and range 8, rows 0 to 2 hold entries 5 to 7, so only the digits 1 to 3 are
      // bright.
      const bool filled = list_.topItem + row < list_.range;
      TDrawBuffer b;
      b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), size.x);
      b.MoveChar(0, static_cast<char>('1' + row), static_cast<uint8_t>(GetColor(filled ? 2 : 1)),
                 1);
      WriteLine(0, row, size.x, 1, b);
    }
  }
  const TPalette* GetPalette() const override {
    // The label colours of the dialog: normal and highlighted text.
    static const TPalette palette("\x07\x08", 2);
    return &palette;
  }

 private:
  const TListBox& list_;
};

TButton* AddButton(TDialog& d, int row, const char* title, uint16_t command, uint8_t flags,
                   THelpContext help) {
  auto* b = new TButton(TRect(42, row, 56, row + 2), title, command, flags);
  b->helpCtx = help;
  d.Insert(b);
  return b;
}

}  // namespace

TWindowListDialog::TWindowListDialog(TListMode mode)
    : TDialog(TRect(0, 0, 59, 15), mode == TListMode::Windows ? "Fensterliste" : "Pick-Liste"),
      mode_(mode) {
  const bool windows = mode == TListMode::Windows;
  options |= ofCentered;
  helpCtx = windows ? hcWindowListWindow : hcPickListWindow;
  bar_ = new TScrollBar(TRect(39, 3, 40, 13));
  Insert(bar_);
  list_ = new TListBox(TRect(windows ? 3 : 5, 3, 39, 13), 1, bar_);
  list_->helpCtx = windows ? hcWindowListDialog : hcPickListDialog;
  Insert(list_);
  if (windows) {
    Insert(new TLabel(TRect(2, 2, 14, 3), "Nr. ~T~itel", list_));
  } else {
    Insert(new TLabel(TRect(4, 2, 16, 3), "~D~ateiname", list_));
    // Nine rows beside a list of ten: the last visible row has no digit.
    digits_ = new TPickDigits(TRect(3, 3, 4, 12), *list_);
    Insert(digits_);
  }
  AddButton(*this, 3, windows ? "A~k~tivieren" : "\x99~f~fnen", cmOK, bfDefault,
            windows ? hcActivateButton : hcPickOpenButton);
  // Both modes send cmListDelete; Choose turns it into cmClose or cmPickReplace.
  AddButton(*this, 6, windows ? "~S~chliessen" : "~E~rsetzen", cmListDelete, bfNormal,
            windows ? hcCloseWindowButton : hcPickReplaceButton);
  AddButton(*this, 9, "~A~bbruch", cmCancel, bfNormal, hcListCancelButton);
  AddButton(*this, 12, "~H~ilfe", cmHelp, bfNormal, hcListHelpButton);
  list_->Select();
  UpdateEnabling();
}

TWindowListDialog::~TWindowListDialog() {
  // An empty list may have left these disabled, and they would stay so for other dialogs.
  TView::EnableCommand(cmOK);
  TView::EnableCommand(cmListDelete);
}

void TWindowListDialog::SetWindows(std::vector<TWindowListEntry> windows) {
  // Kept in row order, because ChooseIndex uses the row number as index into it.
  windows_ = std::move(windows);
  std::vector<std::string> texts;
  for (const TWindowListEntry& e : windows_)
    texts.push_back(ShortenListText(e.text, list_->size.x));
  list_->NewList(std::move(texts));
  UpdateEnabling();
}

void TWindowListDialog::SetPicks(const std::vector<std::string>& names) {
  std::vector<std::string> texts;
  for (const std::string& n : names) texts.push_back(ShortenListText(n, list_->size.x));
  list_->NewList(std::move(texts));
  UpdateEnabling();
  if (digits_) digits_->DrawView();
}

int TWindowListDialog::Count() const {
  return list_->range;
}

void TWindowListDialog::UpdateEnabling() {
  const bool any = Count() > 0;
  TCommandSet on, off;
  (any ? on : off).EnableCmd(cmOK);
  // Replacing needs a text window: three picks and no such window leave cmOK on and cmListDelete
  // off.
  const bool second = any && (mode_ == TListMode::Windows || TextWindowCount() > 0);
  (second ? on : off).EnableCmd(cmListDelete);
  TView::EnableCommands(on);
  TView::DisableCommands(off);
}

void TWindowListDialog::ChooseIndex(int index, uint16_t code) {
  // A digit can point past the end: with three entries and topItem 0, "4" gives index 3 and the
  // dialog stays open.
  if (index < 0 || index >= Count()) return;
  chosen_ = index;
  if (mode_ == TListMode::Windows) chosenWindow_ = windows_[static_cast<size_t>(index)].window;
  EndModal(code);
}

void TWindowListDialog::Choose(bool first) {
  if (Count() == 0) return;
  if (!first && !TView::CommandEnabled(cmListDelete)) return;
  const uint16_t code =
      mode_ == TListMode::Windows ? (first ? cmOK : cmClose) : (first ? cmPickOpen : cmPickReplace);
  ChooseIndex(list_->focused, code);
}

void TWindowListDialog::HandleEvent(TEvent& event) {
  UpdateEnabling();
  if (event.what == evKeyDown && (state & sfModal)) {
    const TKeyCode key = event.keyDown.keyCode;
    const char ch = static_cast<char>(event.keyDown.charCode);
    if (mode_ == TListMode::Windows && key == kbDel) {
      ClearEvent(event);
      Choose(false);
      return;
    }
    if (mode_ == TListMode::Picks && ch >= '1' && ch <= '9') {
      ClearEvent(event);
      // Digits count from the top visible row: with topItem 10, "3" takes entry 12, whatever row
      // has the focus.
      ChooseIndex(list_->topItem + (ch - '1'), cmPickOpen);
      return;
    }
  }
  if (event.what == evCommand && (state & sfModal)) {
    // Handled ahead of TDialog, so that the modal state ends with a stored row and the mode's own
    // code.
    if (event.message.command == cmOK || event.message.command == cmListDelete) {
      const bool first = event.message.command == cmOK;
      ClearEvent(event);
      Choose(first);
      return;
    }
  }
  if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
      event.message.infoPtr == list_ && (state & sfModal)) {
    ClearEvent(event);
    Choose(true);
    return;
  }
  // Scrolling in the base handler changes which rows are filled, and the digits are a separate
  // view.
  const int top = list_->topItem;
  TDialog::HandleEvent(event);
  if (digits_ && list_->topItem != top) digits_->DrawView();
}

}  // namespace quill
