/*
 * Builds the dialogs of the child programs from a few shared helpers and moves the settings in and
 * out of them. Each Run function executes its dialog modally on TProgram::deskTop, which must
 * exist by then; those that take TOptions write to it only when the dialog was not cancelled. The
 * options dialog works on a TChildOptionsRecord as a copy of the settings, while the choices of a
 * program and of the main file share ChooseFile.
 */
#include "devtools/child_dialogs.h"

#include <algorithm>
#include <memory>

#include "devtools/program_params.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/program.h"

namespace quill {

namespace {

constexpr uint16_t kCancelButtonContext = 152;

void AddLabel(TDialog* d, int x, int y, std::string_view text, TView* link) {
  // The tildes mark the hot key and take no column, so they are not counted: "~O~ptionen" has 8
  // visible letters and gets a width of 9, the 1 being the start value.
  int width = 1;
  for (char c : text) width += c != '~';
  d->Insert(new TLabel(TRect(x, y, x + width, y + 1), text, link));
}

TInputLine* AddInputWithHistory(TDialog* d, const TRect& r, int maxLen, uint8_t history,
                                uint16_t context) {
  auto* line = new TInputLine(r, maxLen);
  line->helpCtx = context;
  d->Insert(line);
  // The history button takes the three columns right of the line, so r must leave room for it: a
  // line from 3 to 41 puts the button at 41 to 44.
  d->Insert(new THistory(TRect(r.b.x, r.a.y, r.b.x + 3, r.b.y), line, history));
  return line;
}

TButton* AddButton(TDialog* d, int x, int y, std::string_view title, uint16_t command,
                   uint8_t flags, uint16_t context = hcNoContext) {
  auto* b = new TButton(TRect(x, y, x + 11, y + 2), title, command, flags);
  b->helpCtx = context;
  d->Insert(b);
  return b;
}

// The chosen name of a file dialog: the full name after OK, "" after "Löschen", nothing
// (false) after Cancel.
bool ChooseFile(std::string_view mask, std::string_view title, uint8_t history, uint16_t context,
                const std::string& current, std::string& chosen) {
  auto d = std::make_unique<TFileDialog>(mask, title, "~N~ame",
                                         fdOKButton | fdClearButton | fdHelpButton, history);
  d->helpCtx = context;
  if (!current.empty() && d->fileName != nullptr) d->fileName->SetText(current);
  const uint16_t command = TProgram::deskTop->ExecView(d.get());
  // Cancel leaves chosen untouched. Every other command counts as a choice, and cmFileClear gives
  // an empty name, which the callers store to empty their setting.
  if (command == cmCancel) return false;
  chosen = command == cmFileClear ? std::string() : d->GetFileName();
  return true;
}

// Input lines hold at most their width; a longer stored value is cut for the dialog only.
std::string Cut(const std::string& s, size_t n) {
  return s.size() > n ? s.substr(0, n) : s;
}

}  // namespace

TChildOptionsRecord ChildOptionsRecordOf(const TOptions& options) {
  TChildOptionsRecord r;
  for (size_t i = 0; i < 3; ++i)
    r.parameterLines[i] = Cut(options.Programs[i].ParameterLine, kMaxParameterLine);
  const TChildSwitches& s = options.Child;
  // One bit for each switch, in the order of the check boxes: UseXms and ErrorsInWindow alone give
  // 2 + 8 = 10. TakeChildOptionsRecord tests the same bits, so both must change together.
  r.switches = static_cast<uint16_t>((s.IgnoreMainExt ? 1 : 0) | (s.UseXms ? 2 : 0) |
                                     (s.RedirectOutput ? 4 : 0) | (s.ErrorsInWindow ? 8 : 0) |
                                     (s.FirstBeforeSecond ? 16 : 0));
  return r;
}

void TakeChildOptionsRecord(const TChildOptionsRecord& r, TOptions& options) {
  for (size_t i = 0; i < 3; ++i) options.Programs[i].ParameterLine = r.parameterLines[i];
  TChildSwitches& s = options.Child;
  s.IgnoreMainExt = r.switches & 1;
  s.UseXms = r.switches & 2;
  s.RedirectOutput = r.switches & 4;
  s.ErrorsInWindow = r.switches & 8;
  s.FirstBeforeSecond = r.switches & 16;
}

// SetRecord and Record tell the input lines apart only by their order among the controls, so
// inserting them in another order, or another line ahead of them, would assign the parameters to
// the wrong program.
TChildOptionsDialog::TChildOptionsDialog()
    : TDialog(TRect(0, 0, 47, 21), "Optionen f\x81r Tochterprogramme") {
  options |= ofCentered;
  helpCtx = hcChildOptionsDialog;
  static const char* const kLabels[3] = {"Parameter des ~1~. Programms",
                                         "Parameter des ~2~. Programms",
                                         "Parameter des ~3~. Programms"};
  for (int i = 0; i < 3; ++i) {
    // Three rows for each program: the labels are at rows 2, 5 and 8, the input lines one row
    // below.
    const int y = 2 + 3 * i;
    TInputLine* line =
        AddInputWithHistory(this, TRect(3, y + 1, 41, y + 2), static_cast<int>(kMaxParameterLine),
                            kHistoryChildParams, static_cast<uint16_t>(hcParameterLine1 + i));
    AddLabel(this, 2, y, kLabels[i], line);
  }
  // The items must stay in the order of the switch bits, since SetRecord puts the record's
  // switches into the boxes' value unchanged.
  auto* boxes = new TCheckBoxes(TRect(3, 12, 44, 17),
                                {"~E~ndung der Hauptdatei ignorieren", "~X~MS-Speicher verwenden",
                                 "~A~usgabe in Datei umleiten", "~F~ehlerpositionen in Fenster",
                                 "1. vor 2. ~P~rogramm, wenn ver\x84ndert"});
  boxes->itemHelpCtx = {500, 501, 502, 503, 504};
  boxes->helpCtx = hcIgnoreMainExtBox;
  Insert(boxes);
  AddLabel(this, 2, 11, "~O~ptionen", boxes);
  AddButton(this, 10, 18, "O~k~", cmOK, bfDefault);
  AddButton(this, 26, 18, "Abbruch", cmCancel, bfNormal, kCancelButtonContext);
  FocusFirst();
}

// Picks the controls by type, passing over labels and buttons; line counts the input lines met so
// far and stops at the three the record has room for.
void TChildOptionsDialog::SetRecord(const TChildOptionsRecord& record) {
  int line = 0;
  for (TView* v : Controls()) {
    if (auto* input = dynamic_cast<TInputLine*>(v); input != nullptr && line < 3)
      input->SetText(record.parameterLines[static_cast<size_t>(line++)]);
    if (auto* boxes = dynamic_cast<TCheckBoxes*>(v)) boxes->value = record.switches;
  }
  // The boxes' value was assigned as a plain field, so the dialog is drawn again to show it.
  DrawView();
}

TChildOptionsRecord TChildOptionsDialog::Record() const {
  TChildOptionsRecord record;
  int line = 0;
  for (const TView* v : Controls()) {
    if (auto* input = dynamic_cast<const TInputLine*>(v); input != nullptr && line < 3)
      record.parameterLines[static_cast<size_t>(line++)] = input->Text();
    // 0x1F keeps the five bits that have a switch.
    if (auto* boxes = dynamic_cast<const TCheckBoxes*>(v))
      record.switches = static_cast<uint16_t>(boxes->value & 0x1F);
  }
  return record;
}

bool RunChildOptionsDialog(TOptions& options) {
  auto d = std::make_unique<TChildOptionsDialog>();
  d->SetRecord(ChildOptionsRecordOf(options));
  if (TProgram::deskTop->ExecView(d.get()) != cmOK) return false;
  TakeChildOptionsRecord(d->Record(), options);
  return true;
}

bool RunSelectProgramDialog(int program, TOptions& options) {
  static const char* const kTitles[3] = {"Erstes Tochterprogramm", "Zweites Tochterprogramm",
                                         "Drittes Tochterprogramm"};
  // Checked before kTitles and Programs are indexed: program counts from 1, the arrays from 0.
  if (program < 1 || program > 3) return false;
  const size_t i = static_cast<size_t>(program - 1);
  std::string chosen;
  // NOTE: "*" rather than "*.*": a program here usually has no extension.
  if (!ChooseFile("*", kTitles[i], kHistoryProgramFile, hcSelectProgramDialog,
                  options.Programs[i].ProgramFile, chosen))
    return false;
  // An empty name is stored too. The answer is true even when the name chosen is the one already
  // set.
  options.Programs[i].ProgramFile = chosen;
  return true;
}

bool RunSelectMainFileDialog(TOptions& options) {
  // Without a default extension the mask becomes "*.*"; otherwise the extension is put after "*."
  // and so is expected without its dot.
  const std::string ext = options.DefaultExt.empty() ? std::string("*") : options.DefaultExt;
  std::string chosen;
  if (!ChooseFile("*." + ext, "Einzusetzende Datei f\x81r @", kHistoryMainFile,
                  hcSelectMainFileDialog, options.MainFile, chosen))
    return false;
  // Drops one dot at the end, so "TEST." is stored as "TEST".
  if (!chosen.empty() && chosen.back() == '.') chosen.pop_back();
  options.MainFile = chosen;
  return true;
}

TParameterPromptDialog::TParameterPromptDialog(const std::string& initial)
    : TDialog(TRect(0, 0, 64, 9), "Programmparameter") {
  helpCtx = hcParameterPrompt;
  input_ = AddInputWithHistory(this, TRect(3, 3, 58, 4), static_cast<int>(kMaxParameterLine),
                               kHistoryPromptParams, hcParameterPrompt);
  AddLabel(this, 2, 2, "~P~rogrammparameter angeben", input_);
  AddButton(this, 7, 6, "O~K~", cmOK, bfDefault);
  AddButton(this, 26, 6, "~H~ilfe", cmHelp, bfNormal);
  AddButton(this, 45, 6, "Abbruch", cmCancel, bfNormal, kCancelButtonContext);
  input_->SetText(Cut(initial, kMaxParameterLine));
  FocusFirst();
  // Column 8, row 17 of the desktop, as far up as it has to be to fit.
  int y = 17;
  // The 9 is the dialog's height. A desktop of 23 rows gives 23 - 9 = 14, one of 30 rows keeps 17,
  // and one lower than the dialog gives 0 instead of a negative row.
  if (TProgram::deskTop != nullptr) y = std::max(0, std::min(y, TProgram::deskTop->size.y - 9));
  MoveTo(8, y);
}

std::string TParameterPromptDialog::Text() const {
  return input_->Text();
}

bool RunParameterPrompt(std::string& text) {
  auto d = std::make_unique<TParameterPromptDialog>(text);
  const uint16_t result = TProgram::deskTop->ExecView(d.get());
  // Read while the dialog still exists, and before the result is looked at. As the constructor
  // cuts the initial text to kMaxParameterLine, a longer one comes back shortened even after
  // Cancel.
  text = d->Text();
  return result == cmOK;
}

}  // namespace quill
