/*
 * Builds the modal dialogs for editing how a program's messages are evaluated and returns the
 * result to the caller after OK. In the main dialog, values with a control here live in that
 * control, while paths and sources edited in sub-dialogs live in the working copy work_;
 * Settings() merges the two. A button command gathers that merged state first, then opens a path,
 * preset or tester dialog on it. The Run functions own the dialog they open, so they read its
 * controls after the modal loop and before deleting it.
 */
#include "devtools/eval_dialogs.h"

#include <utility>

#include "common/help_contexts.h"
#include "devtools/eval_dialog_parts.h"
#include "devtools/eval_presets.h"
#include "devtools/eval_tester.h"
#include "devtools/search_path.h"
#include "textui/desktop.h"
#include "textui/list_box.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace quill {

using namespace eval_parts;

namespace {

constexpr int kPathInputLength = static_cast<int>(kMaxSearchPathLength);

// Returns the command that closed the dialog and leaves deleting it to the caller, who still reads
// its controls. The desktop must exist; RunEvalOptionsDialog checks this for the main dialog.
uint16_t RunModal(TDialog* d) {
  return TProgram::deskTop->ExecView(d);
}

struct TPathDialogSpec {
  uint16_t command;
  const char* title;
  uint16_t helpCtx;
};
// Column and number are absent because they also choose a source. EditPath picks the string to
// edit and ends in MessagePath, so a new entry here needs its own branch there.
constexpr TPathDialogSpec kPathDialogs[] = {
    {cmEvalStartPoint, "Startpunkt f\x81r Auswertung", hcEvalStartPath},
    {cmEvalFileName, "Dateiname des Fehlers", hcEvalFilePath},
    {cmEvalLine, "Zeilennummer des Fehlers", hcEvalLinePath},
    {cmEvalMessage, "Fehlermeldung im Klartext", hcEvalMessagePath},
};

}  // namespace

TEvalDialog::TEvalDialog(const TEvaluationSettings& settings, TEvalSamples samples)
    : TDialog(TRect(0, 0, 74, 21), "Meldungen des 1. Programms auswerten"),
      work_(settings),
      samples_(std::move(samples)) {
  options |= ofCentered;
  helpCtx = hcEvalDialog;
  // The item order is the numbering of the modes: the index 0, 1 or 2 goes into Mode as it is, so
  // the items cannot be reordered freely.
  mode = InsertCluster<TRadioButtons>(
      this, TRect(2, 3, 34, 6), {"Aus DOS-Fehlercode", "Aus Textausgabe", "Keine Fehlerauswertung"},
      {hcEvalModeExitCode, hcEvalModeText, hcEvalModeNone});
  InsertLabel(this, 2, 2, "~E~rkennung der Fehlersituation", mode);
  exitCodes = InsertInput(this, TRect(2, 8, 35, 9), 80, hcEvalExitCodes);
  InsertLabel(this, 2, 7, "~F~ehlercodes f\x81r \xAEKein Fehler\xAF", exitCodes);
  noErrorText = InsertInput(this, TRect(2, 10, 72, 11), kPathInputLength, hcEvalNoErrorText);
  InsertLabel(this, 2, 9, "Te~x~tkennung f\x81r \xAEKein Fehler\xAF", noErrorText);
  // Item n is bit n of Items, in the order of TEvalItem. Ticking file and line gives 1 + 2 = 3,
  // and the last item, bit 5, is eiSeveral.
  items =
      InsertCluster<TCheckBoxes>(this, TRect(38, 3, 72, 9),
                                 {"Fehlerhafte Datei", "Zeilennummer", "Spaltennummer",
                                  "Fehlernummer", "Klartextmeldung", "Mehrere Fehler erkennen"},
                                 {hcEvalItemFirst, hcEvalItemFirst + 1, hcEvalItemFirst + 2,
                                  hcEvalItemFirst + 3, hcEvalItemFirst + 4, hcEvalItemFirst + 5});
  InsertLabel(this, 38, 2, "Auszuwertende ~I~nfos", items);
  Insert(new TStaticText(TRect(3, 12, 13, 13), "Suchwege:"));
  InsertButton(this, 2, 13, 17, "Start~p~unkt...", cmEvalStartPoint, bfNormal, hcEvalStartPath);
  InsertButton(this, 20, 13, 17, "Da~t~einame...", cmEvalFileName, bfNormal, hcEvalFilePath);
  InsertButton(this, 38, 13, 17, "Zei~l~e...", cmEvalLine, bfNormal, hcEvalLinePath);
  InsertButton(this, 2, 15, 17, "~S~palte...", cmEvalColumn, bfNormal, hcEvalColumnPath);
  InsertButton(this, 20, 15, 17, "~N~ummer...", cmEvalNumber, bfNormal, hcEvalNumberPath);
  InsertButton(this, 38, 15, 17, "~M~eldung...", cmEvalMessage, bfNormal, hcEvalMessagePath);
  further = InsertInput(this, TRect(33, 17, 72, 18), kPathInputLength, hcEvalFurtherPath);
  InsertLabel(this, 2, 17, "Kenn~u~ng f\x81r weitere Fehler: ", further);
  InsertButton(this, 2, 18, 14, "~V~orlage...", cmEvalPreset, bfNormal, hcEvalPresetButton);
  InsertButton(this, 17, 18, 19, "~A~usprobieren...", cmEvalTest, bfNormal, hcEvalTestButton);
  InsertButton(this, 37, 18, 11, "O~K~", cmOK, bfDefault);
  InsertButton(this, 49, 18, 11, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  InsertButton(this, 61, 18, 11, "~H~ilfe", cmHelp, bfNormal);
  Show(settings);
  FocusFirst();
}

// Taking s over as a whole also replaces the paths and sources that have no control in this
// dialog, which is how a preset reaches them.
void TEvalDialog::Show(const TEvaluationSettings& s) {
  work_ = s;
  // A mode above 2 is shown as no evaluation, so 7 becomes 2 and is stored that way on OK.
  mode->value = s.Mode <= 2 ? s.Mode : 2;
  mode->sel = static_cast<int>(mode->value);
  exitCodes->SetText(s.NoErrorExitCodes);
  exitCodes->SelectAll(false);
  noErrorText->SetText(s.NoErrorText);
  noErrorText->SelectAll(false);
  items->value = s.Items & 0x3F;
  further->SetText(s.FurtherErrorId);
  further->SelectAll(false);
  Redraw();
}

// Starts from work_ so that paths and sources pass through unchanged, then overwrites the five
// fields that have controls. work_ itself is left alone.
TEvaluationSettings TEvalDialog::Settings() {
  TEvaluationSettings s = work_;
  s.Mode = static_cast<uint16_t>(mode->value);
  s.NoErrorExitCodes = exitCodes->Text();
  s.NoErrorText = noErrorText->Text();
  s.Items = static_cast<uint16_t>(items->value & 0x3F);
  s.FurtherErrorId = further->Text();
  return s;
}

// The base class goes first. This dialog's own commands are cleared once handled, while the
// default branch returns early and leaves other commands uncleared.
void TEvalDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evCommand) return;
  const uint16_t cmd = event.message.command;
  switch (cmd) {
    case cmEvalStartPoint:
    case cmEvalFileName:
    case cmEvalLine:
    case cmEvalColumn:
    case cmEvalNumber:
    case cmEvalMessage: EditPath(cmd); break;
    case cmEvalPreset: {
      TEvaluationSettings s = Settings();
      if (RunPresetDialog(s)) Show(s);
      break;
    }
    case cmEvalTest: {
      const TEvaluationSettings s = Settings();
      RunEvalTesterDialog(s, samples_);
      break;
    }
    default: return;
  }
  ClearEvent(event);
}

// Sub-dialogs write straight into work_, and only on OK, so a cancelled edit leaves the old path.
// Nothing has to be redrawn afterwards, because the paths edited here are not displayed in the
// main dialog.
void TEvalDialog::EditPath(uint16_t command) {
  work_ = Settings();
  switch (command) {
    case cmEvalColumn: RunSourcePathDialog(command, work_.ColumnPath, work_.ColumnSource); return;
    case cmEvalNumber: RunSourcePathDialog(command, work_.NumberPath, work_.NumberSource); return;
    default: break;
  }
  for (const TPathDialogSpec& spec : kPathDialogs) {
    if (spec.command != command) continue;
    std::string* path = command == cmEvalStartPoint ? &work_.StartPointPath
                        : command == cmEvalFileName ? &work_.FileNamePath
                        : command == cmEvalLine     ? &work_.LineNumberPath
                                                    : &work_.MessagePath;
    RunPathDialog(spec.title, spec.helpCtx, *path);
  }
}

// Without a desktop the result is false and settings stay as they were. After OK one assignment
// also carries over the paths the sub-dialogs changed.
bool RunEvalOptionsDialog(TEvaluationSettings& settings, const TEvalSamples& samples) {
  if (!TProgram::deskTop) return false;
  auto* d = new TEvalDialog(settings, samples);
  const bool ok = RunModal(d) == cmOK;
  if (ok) settings = d->Settings();
  delete d;
  return ok;
}

namespace {

// Returns the first control that is a T, or null. The dialogs it is used on hold one input line
// and at most one radio cluster, so the first match is the right one.
template <class T>
T* FindControl(TDialog* d) {
  for (TView* v : d->Controls())
    if (auto* c = dynamic_cast<T*>(v)) return c;
  return nullptr;
}

}  // namespace

TDialog* MakePathDialog(const char* title, uint16_t helpCtx) {
  auto* d = new TDialog(TRect(0, 0, 44, 10), title);
  d->options |= ofCentered;
  d->helpCtx = helpCtx;
  TInputLine* input = InsertInput(d, TRect(2, 3, 42, 4), kPathInputLength, helpCtx);
  InsertLabel(d, 2, 2, "~S~uchweg", input);
  InsertOkCancelHelp(d, 2, 6);
  d->FocusFirst();
  return d;
}

bool RunPathDialog(const char* title, uint16_t helpCtx, std::string& path) {
  TDialog* d = MakePathDialog(title, helpCtx);
  TInputLine* input = FindControl<TInputLine>(d);
  input->SetText(path);
  const bool ok = RunModal(d) == cmOK;
  if (ok) path = input->Text();
  delete d;
  return ok;
}

TDialog* MakeSourcePathDialog(uint16_t command) {
  const bool column = command == cmEvalColumn;
  auto* d = new TDialog(TRect(0, 0, 40, 14),
                        column ? "Fehlerspalte des Fehlers" : "Fehlernummer des Fehlers");
  d->options |= ofCentered;
  d->helpCtx = column ? hcEvalColumnDialog : hcEvalNumberDialog;
  // The item index becomes the source value, and the two dialogs order their items differently:
  // text output is 0 for the column (kColumnFromText) but 1 for the number (kNumberFromText).
  TRadioButtons* radio = column ? InsertCluster<TRadioButtons>(d, TRect(2, 3, 38, 5),
                                                               {"~T~extausgabe", "~M~arkierung"},
                                                               {hcEvalColumnText, hcEvalColumnMark})
                                : InsertCluster<TRadioButtons>(
                                      d, TRect(2, 3, 38, 5), {"~D~OS-Fehlercode", "~T~extausgabe"},
                                      {hcEvalNumberExit, hcEvalNumberText});
  InsertLabel(d, 2, 2, column ? "~F~ehlerspalte aus..." : "~F~ehlernummer aus...", radio);
  const uint16_t pathCtx = column ? hcEvalColumnPath : hcEvalNumberPath;
  TInputLine* input = InsertInput(d, TRect(2, 7, 38, 8), kPathInputLength, pathCtx);
  InsertLabel(d, 2, 6, "~S~uchweg", input);
  InsertOkCancelHelp(d, 2, 10);
  d->FocusFirst();
  return d;
}

// On OK the path is kept whichever source is chosen: the evaluation also runs the column path to
// reach a mark, and uses the number path from the second error on.
bool RunSourcePathDialog(uint16_t command, std::string& path, uint16_t& source) {
  TDialog* d = MakeSourcePathDialog(command);
  auto* radio = FindControl<TRadioButtons>(d);
  TInputLine* input = FindControl<TInputLine>(d);
  // An unknown source falls back to the first item, so 5 is shown as 0.
  radio->value = source <= 1 ? source : 0;
  radio->sel = static_cast<int>(radio->value);
  input->SetText(path);
  const bool ok = RunModal(d) == cmOK;
  if (ok) {
    path = input->Text();
    source = static_cast<uint16_t>(radio->value);
  }
  delete d;
  return ok;
}

namespace {

// The list of presets with the description of the focused one beside it.
class TPresetDialog : public TDialog {
 public:
  TPresetDialog() : TDialog(TRect(0, 0, 70, 14), "Vorlage f\x81r die Auswertung") {
    options |= ofCentered;
    helpCtx = hcEvalPresetDialog;
    auto* bar = new TScrollBar(TRect(28, 2, 29, 12));
    Insert(bar);
    list = new TListBox(TRect(2, 2, 28, 12), 1, bar);
    list->helpCtx = hcEvalPresetDialog;
    std::vector<std::string> names;
    // Names go in the order of EvalPresets(), so a list index is also the preset index; ShowAbout
    // and RunPresetDialog rely on this.
    for (const TEvalPreset& p : EvalPresets()) names.emplace_back(p.name);
    list->NewList(std::move(names));
    Insert(list);
    InsertLabel(this, 2, 1, "~V~orlagen", list);
    about = new TParamText(TRect(31, 2, 68, 9));
    Insert(about);
    InsertButton(this, 31, 10, 11, "O~K~", cmOK, bfDefault);
    InsertButton(this, 43, 10, 11, "Abbruch", cmCancel, bfNormal, hcCancelButton);
    InsertButton(this, 55, 10, 11, "~H~ilfe", cmHelp, bfNormal);
    FocusFirst();
    ShowAbout();
  }
  // Comparing after the base class has acted catches a moved focus however it was moved, and
  // leaves the text alone when the focus stayed.
  void HandleEvent(TEvent& event) override {
    TDialog::HandleEvent(event);
    if (list->focused != shown_) ShowAbout();
  }
  void ShowAbout() {
    // Remembered before the range check, so an index without a preset is not tried again on the
    // next event; the previous text then stays.
    shown_ = list->focused;
    const auto presets = EvalPresets();
    if (shown_ >= 0 && shown_ < static_cast<int>(presets.size())) {
      const TEvalPreset& p = presets[static_cast<size_t>(shown_)];
      about->SetString(std::string(p.description) +
                       "\n\nSucht nach Fehlern, wenn das Programm nicht mit dem Code 0 endet.");
    }
  }
  TListBox* list = nullptr;
  TParamText* about = nullptr;

 private:
  int shown_ = -1;
};

}  // namespace

TDialog* MakePresetDialog() {
  return new TPresetDialog;
}

// The choice is read before the delete because the list goes with the dialog. An index outside the
// presets counts as no choice; success replaces settings as a whole, paths included.
bool RunPresetDialog(TEvaluationSettings& settings) {
  auto* d = new TPresetDialog;
  const bool ok = RunModal(d) == cmOK;
  const int chosen = d->list->focused;
  delete d;
  const auto presets = EvalPresets();
  if (!ok || chosen < 0 || chosen >= static_cast<int>(presets.size())) return false;
  settings = presets[static_cast<size_t>(chosen)].settings;
  return true;
}

}  // namespace quill
