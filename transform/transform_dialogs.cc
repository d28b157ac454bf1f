/*
 * Builds the dialogs and turns what was entered into plain values. A Make function creates the
 * controls and marks those to be read later with a help context; the matching Ask function runs
 * the dialog, finds the controls again by that context and reads them. The modal view owns the
 * dialog through a unique_ptr, so the values are taken before the Ask function returns. Any end
 * other than cmOK gives nullopt.
 */
#include "transform/transform_dialogs.h"

#include <charconv>
#include <memory>

#include "common/commands.h"
#include "common/message_box.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/modal_view.h"
#include "textui/program.h"
#include "textui/static_text.h"
#include "textui/validator.h"

namespace quill {
namespace {

constexpr THelpContext hcOkButton = 153, hcCancelButton = 152, hcHelpButton = 170;

// The bounds start at 0,0 because ofCentered decides the position; only width and height matter.
// The caller takes over the pointer.
TDialog* NewDialog(int width, int height, const char* title, THelpContext context) {
  auto* d = new TDialog(TRect(0, 0, width, height), title);
  d->options |= ofCentered;
  d->helpCtx = context;
  return d;
}

void AddButton(TDialog* d, TRect r, const char* title, uint16_t command, uint8_t flags,
               THelpContext context) {
  auto* b = new TButton(r, title, command, flags);
  b->helpCtx = context;
  d->Insert(b);
}

// The rectangles come from the caller because the button columns are spaced differently, as in the
// taller justify dialog.
void AddOkHelpCancel(TDialog* d, TRect ok, TRect help, TRect cancel) {
  AddButton(d, ok, "O~K~", cmOK, bfDefault, hcOkButton);
  AddButton(d, help, "~H~ilfe", cmHelp, bfNormal, hcHelpButton);
  AddButton(d, cancel, "Abbruch", cmCancel, bfNormal, hcCancelButton);
}

// Three characters are enough for the largest limit in use, 254. The context set here is what Find
// looks for later, and the field is returned so that a history can be attached to it.
TInputLine* AddNumber(TDialog* d, TRect r, int min, int max, int value, THelpContext context,
                      TRect labelBounds, const char* label) {
  auto* input = new TInputLine(r, 3, new TRangeValidator(min, max));
  input->helpCtx = context;
  d->Insert(input);
  input->SetText(std::to_string(value));
  d->Insert(new TLabel(labelBounds, label, input));
  return input;
}

TRadioButtons* AddRange(TDialog* d, TRect r, bool blockMarked) {
  auto* range = new TRadioButtons(r, {"~G~anzer Text ", "~M~arkierter Text"});
  range->helpCtx = hcRangeWholeText;
  range->itemHelpCtx = {hcRangeWholeText, hcRangeMarkedText};
  // The argument is a bit mask, not an index: 2 is bit 1, the second button.
  if (!blockMarked) range->SetButtonState(2, false);
  d->Insert(range);
  d->Insert(new TLabel(TRect(3, 2, 11, 3), "~B~ereich", range));
  return range;
}

// Leading blanks are skipped by hand because from_chars does not accept them. Reading stops at the
// first character that is no digit, so " 72" gives 72 and "12a" gives 12; an empty or blank field,
// or a number too large for int, gives 0.
int NumberOf(const TInputLine* input) {
  const std::string& s = input->Text();
  const size_t b = s.find_first_not_of(' ');
  int value = 0;
  if (b != std::string::npos) std::from_chars(s.data() + b, s.data() + s.size(), value);
  return value;
}

// Gives the first control that has both the context and the type T, so a context must be unique
// among the controls of one type in a dialog. The Ask functions use the result without a test: the
// context set in Make and the one searched for in Ask have to be changed together.
template <class T>
T* Find(TDialog& d, THelpContext context) {
  for (TView* v : d.Controls())
    if (v->helpCtx == context)
      if (auto* t = dynamic_cast<T*>(v)) return t;
  return nullptr;
}

// Runs a dialog the caller made; 0 when it could not be shown.
uint16_t Run(TModalView<TDialog>& d) {
  // The callers compare the result with cmOK, so 0 has the same effect as a cancelled dialog.
  if (!TProgram::deskTop || !d.Valid()) return 0;
  return d.Run();
}

// Equal columns are refused too: 10 and 11 pass, 10 and 10 bring the message.
bool ColumnsInOrder(const TColumnRange& r) {
  if (r.start < r.end) return true;
  MessageBox(kColumnOrderError, mfError | mfOKButton);
  return false;
}

// The key field shows a star for every character and gives nothing to the clipboard.
class TKeyInputLine : public TInputLine {
 public:
  TKeyInputLine(const TRect& bounds, int length) : TInputLine(bounds, length) {}
  void Draw() override {
    // The stars take the place of data just for the inherited Draw and are then swapped back, so
    // Text() gives the real entry afterwards. They are as many as the characters, which keeps
    // positions within the text valid while drawing.
    std::string shown(data.size(), '*');
    shown.swap(data);
    TInputLine::Draw();
    shown.swap(data);
  }
  void HandleEvent(TEvent& event) override {
    // Copy (Ctrl-Ins) and cut (Shift-Del) are cleared before the inherited handler can see them;
    // all other events go through.
    if (event.what == evKeyDown &&
        (event.keyDown.keyCode == kbCtrlIns || event.keyDown.keyCode == kbShiftDel)) {
      ClearEvent(event);
      return;
    }
    TInputLine::HandleEvent(event);
  }
};

}  // namespace

TDialog* MakeColumnsDialog(TColumnsDialog kind, const TColumnRange& initial) {
  const char* title = kind == TColumnsDialog::CentreLine    ? "Linie zentrieren"
                      : kind == TColumnsDialog::JustifyLine ? "Linie im Blocksatz"
                                                            : "Block zentrieren";
  const THelpContext context = kind == TColumnsDialog::CentreLine    ? hcCentreLineDialog
                               : kind == TColumnsDialog::JustifyLine ? hcJustifyLineDialog
                                                                     : hcCentreBlockDialog;
  TDialog* d = NewDialog(45, 9, title, context);
  AddNumber(d, TRect(21, 3, 26, 4), 1, 252, initial.start, hcStartColumnInput, TRect(3, 3, 18, 4),
            "~A~nfangsspalte:");
  AddNumber(d, TRect(21, 5, 26, 6), 2, 254, initial.end, hcEndColumnInput, TRect(3, 5, 14, 6),
            "~E~ndspalte:");
  AddOkHelpCancel(d, TRect(30, 2, 41, 4), TRect(30, 4, 41, 6), TRect(30, 6, 41, 8));
  d->FocusFirst();
  return d;
}

std::optional<TColumnRange> AskColumns(TColumnsDialog kind, const TColumnRange& initial) {
  TModalView<TDialog> d{std::unique_ptr<TDialog>(MakeColumnsDialog(kind, initial))};
  if (Run(d) != cmOK) return std::nullopt;
  const TColumnRange r{NumberOf(Find<TInputLine>(*d, hcStartColumnInput)),
                       NumberOf(Find<TInputLine>(*d, hcEndColumnInput))};
  // After the message the dialog is not shown again; the command gets no columns and ends as if
  // cancelled.
  if (!ColumnsInOrder(r)) return std::nullopt;
  return r;
}

TDialog* MakeFormatTextDialog(bool blockMarked, int lineLength) {
  TDialog* d = NewDialog(45, 9, "Text formatieren", hcFormatTextDialog);
  AddRange(d, TRect(4, 3, 27, 5), blockMarked);
  // The length field carries the context of the end column, and AskFormatText looks for it under
  // that one.
  TInputLine* length = AddNumber(d, TRect(19, 6, 24, 7), 2, 254, lineLength, hcEndColumnInput,
                                 TRect(3, 6, 16, 7), "~Z~eilenl\x84nge:");
  d->Insert(new THistory(TRect(24, 6, 27, 7), length, kLineLengthHistory));
  AddOkHelpCancel(d, TRect(30, 2, 41, 4), TRect(30, 4, 41, 6), TRect(30, 6, 41, 8));
  d->FocusFirst();
  return d;
}

std::optional<TFormatChoice> AskFormatText(bool blockMarked, int lineLength) {
  TModalView<TDialog> d{std::unique_ptr<TDialog>(MakeFormatTextDialog(blockMarked, lineLength))};
  if (Run(d) != cmOK) return std::nullopt;
  TFormatChoice c;
  // Value 0 is the first button, the whole text. Without a marked block the result is the whole
  // text whatever the button says.
  c.wholeText = Find<TRadioButtons>(*d, hcRangeWholeText)->value == 0 || !blockMarked;
  c.lineLength = NumberOf(Find<TInputLine>(*d, hcEndColumnInput));
  return c;
}

TDialog* MakeJustifyTextDialog(bool blockMarked, const TColumnRange& initial) {
  TDialog* d = NewDialog(45, 11, "Text im Blocksatz", hcJustifyTextDialog);
  AddRange(d, TRect(4, 3, 27, 5), blockMarked);
  AddNumber(d, TRect(22, 6, 27, 7), 1, 252, initial.start, hcStartColumnInput, TRect(3, 6, 18, 7),
            "~A~nfangsspalte:");
  AddNumber(d, TRect(22, 8, 27, 9), 2, 254, initial.end, hcEndColumnInput, TRect(3, 8, 14, 9),
            "~E~ndspalte:");
  AddOkHelpCancel(d, TRect(30, 2, 41, 4), TRect(30, 5, 41, 7), TRect(30, 8, 41, 10));
  d->FocusFirst();
  return d;
}

std::optional<TJustifyChoice> AskJustifyText(bool blockMarked, const TColumnRange& initial) {
  TModalView<TDialog> d{std::unique_ptr<TDialog>(MakeJustifyTextDialog(blockMarked, initial))};
  if (Run(d) != cmOK) return std::nullopt;
  TJustifyChoice c;
  c.wholeText = Find<TRadioButtons>(*d, hcRangeWholeText)->value == 0 || !blockMarked;
  c.columns = {NumberOf(Find<TInputLine>(*d, hcStartColumnInput)),
               NumberOf(Find<TInputLine>(*d, hcEndColumnInput))};
  // The columns are checked for the whole text as well as for a block, since both use them.
  if (!ColumnsInOrder(c.columns)) return std::nullopt;
  return c;
}

TDialog* MakeSortDialog() {
  TDialog* d = NewDialog(44, 10, "Block sortieren", hcSortDialog);
  // The order of the boxes is the order of the bits in TSortOptions::FromWord; moving one would
  // exchange the meanings.
  auto* boxes = new TCheckBoxes(
      TRect(4, 3, 40, 6),
      {"Nach ~Z~ahlen sortieren", "~U~mgekehrt sortieren", "~G~ross-/Kleinschreibung beachten"});
  boxes->helpCtx = hcSortNumeric;
  boxes->itemHelpCtx = {hcSortNumeric, hcSortReverse, hcSortCase};
  d->Insert(boxes);
  d->Insert(new TLabel(TRect(3, 2, 12, 3), "~O~ptionen", boxes));
  AddButton(d, TRect(3, 7, 13, 9), "O~K~", cmOK, bfDefault, hcOkButton);
  AddButton(d, TRect(16, 7, 27, 9), "~H~ilfe", cmHelp, bfNormal, hcHelpButton);
  AddButton(d, TRect(30, 7, 41, 9), "Abbruch", cmCancel, bfNormal, hcCancelButton);
  d->FocusFirst();
  return d;
}

std::optional<TSortOptions> AskSortOptions() {
  TModalView<TDialog> d{std::unique_ptr<TDialog>(MakeSortDialog())};
  if (Run(d) != cmOK) return std::nullopt;
  // With the first and third box ticked the value is 5, binary 101: numeric and caseSensitive are
  // set, reverse is not.
  return TSortOptions::FromWord(static_cast<uint16_t>(Find<TCheckBoxes>(*d, hcSortNumeric)->value));
}

TDialog* MakeAnsiAsciiDialog() {
  TDialog* d = NewDialog(43, 14, "ANSI/ASCII-Konvertierung", hcAnsiAsciiDialog);
  auto* direction =
      new TRadioButtons(TRect(2, 4, 40, 6), {"A~N~SI \x1A ASCII", "A~S~CII \x1A ANSI"});
  direction->helpCtx = hcAnsiToAscii;
  direction->itemHelpCtx = {hcAnsiToAscii, hcAsciiToAnsi};
  d->Insert(direction);
  d->Insert(new TLabel(TRect(2, 3, 40, 4), "Konvertierrichtung", direction));
  d->Insert(new TStaticText(TRect(2, 7, 40, 8), "Der Vorgang kann m\x94glicherweise nicht"));
  // The literal is broken after \x81 because a hex escape takes in every hex digit that follows,
  // and the c of the word is one.
  d->Insert(new TStaticText(TRect(2, 8, 40, 9),
                            "r\x81"
                            "ckg\x84ngig gemacht werden."));
  AddButton(d, TRect(4, 11, 15, 13), "O~K~", cmOK, bfDefault, hcOkButton);
  AddButton(d, TRect(16, 11, 26, 13), "~H~ilfe", cmHelp, bfNormal, hcHelpButton);
  AddButton(d, TRect(28, 11, 39, 13), "Abbruch", cmCancel, bfNormal, hcCancelButton);
  d->FocusFirst();
  return d;
}

std::optional<bool> AskAnsiToAscii() {
  TModalView<TDialog> d{std::unique_ptr<TDialog>(MakeAnsiAsciiDialog())};
  if (Run(d) != cmOK) return std::nullopt;
  // 0 is the first button, ANSI to ASCII; the result depends on the order of the two items.
  return Find<TRadioButtons>(*d, hcAnsiToAscii)->value == 0;
}

TDialog* MakeCipherDialog(bool encipher) {
  TDialog* d = encipher ? NewDialog(40, 9, "Chiffrieren", hcCipherDialog)
                        : NewDialog(40, 7, "Dechiffrieren", hcDecipherDialog);
  auto* key = new TKeyInputLine(TRect(24, 2, 34, 3), 8);
  key->helpCtx = hcCipherKeyInput;
  d->Insert(key);
  d->Insert(new TLabel(TRect(5, 2, 18, 3), "~S~chl\x81ssel:", key));
  // y is the top row of the buttons. The repeat field moves it from 4 to 6, and the dialog is two
  // rows higher to match, 9 instead of 7.
  int y = 4;
  if (encipher) {
    auto* repeat = new TKeyInputLine(TRect(24, 4, 34, 5), 8);
    repeat->helpCtx = hcCipherKeyRepeat;
    d->Insert(repeat);
    d->Insert(new TLabel(TRect(5, 4, 20, 5), "~W~iederholung:", repeat));
    y = 6;
  }
  AddButton(d, TRect(3, y, 13, y + 2), "O~K~", cmOK, bfDefault, hcOkButton);
  AddButton(d, TRect(15, y, 25, y + 2), "Abbruch", cmCancel, bfNormal, hcCancelButton);
  AddButton(d, TRect(27, y, 37, y + 2), "~H~ilfe", cmHelp, bfNormal, hcHelpButton);
  d->FocusFirst();
  return d;
}

std::optional<std::string> AskCipherKey(bool encipher) {
  for (;;) {
    // Each round builds a new dialog, so after a mismatch both fields start empty again.
    TModalView<TDialog> d{std::unique_ptr<TDialog>(MakeCipherDialog(encipher))};
    if (Run(d) != cmOK) return std::nullopt;
    std::string key = Find<TInputLine>(*d, hcCipherKeyInput)->Text();
    // Deciphering returns before the second search, which matters because its dialog has no repeat
    // field.
    if (!encipher || key == Find<TInputLine>(*d, hcCipherKeyRepeat)->Text()) return key;
    MessageBox(
        "Die beiden Eingaben des Schl\x81ssels stimmen nicht \x81"
        "berein!",
        mfError | mfOKButton);
  }
}

}  // namespace quill
