/*
 * Builds the two modal dialogs for printing and runs each in a loop until its values pass the
 * checks or the user cancels. A run works on a copy of the settings: SetFrom fills the controls,
 * the desktop executes the dialog, TakeInto reads the controls back, and the dialog is deleted
 * before any check. A refused value shows a message and opens a new dialog from the same copy, so
 * earlier entries survive. The caller's settings are written only after the checks pass, except by
 * the printer-options callback, which can run while the print dialog is still open.
 */
#include "print/print_dialogs.h"

#include <charconv>

#include "common/help_contexts.h"
#include "print/print_settings.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/program.h"
#include "textui/static_text.h"
#include "textui/validator.h"

namespace quill {

namespace {

constexpr uint16_t hcCancelButton = 152, hcHelpButton = 170;

// The tildes mark the hotkey and take no column, so they are not counted. "~O~ptionen" has 8
// visible letters and gets a width of 9, one more than the text.
void AddLabel(TDialog* d, int x, int y, std::string_view text, TView* link) {
  int width = 1;
  for (char c : text) width += c != '~';
  d->Insert(new TLabel(TRect(x, y, x + width, y + 1), text, link));
}

// contexts holds one help context per item, in item order, and must not be empty because front()
// is read. It is read from the cluster, since the vector has been moved there.
template <class Cluster>
Cluster* AddCluster(Cluster* c, TDialog* d, std::vector<uint16_t> contexts) {
  c->itemHelpCtx = std::move(contexts);
  c->helpCtx = c->itemHelpCtx.front();
  d->Insert(c);
  return c;
}

TButton* AddButton(TDialog* d, int x, int y, std::string_view title, uint16_t command,
                   uint8_t flags, uint16_t ctx) {
  auto* b = new TButton(TRect(x, y, x + 11, y + 2), title, command, flags);
  b->helpCtx = ctx;
  d->Insert(b);
  return b;
}

// The field is made first because the label needs it as its link. It takes at most three
// characters, and the validator limits it to 0 through kMaxPrinterNumber.
TInputLine* AddNumber(TDialog* d, int y, std::string_view label, uint16_t ctx) {
  auto* line =
      new TInputLine(TRect(24, y, 29, y + 1), 3, new TRangeValidator(0, kMaxPrinterNumber));
  line->helpCtx = ctx;
  d->Insert(line);
  AddLabel(d, 2, y, label, line);
  return line;
}

// The number of a field, or nothing when it holds none.
std::optional<uint16_t> NumberOf(const std::string& text) {
  unsigned v = 0;
  // from_chars skips no blanks and stops at the first non-digit, so the end pointer has to reach
  // the end of the text: "12" gives 12, while "12a", " 12" and "-1" give nothing. The range test
  // comes before the cast, which would otherwise cut a large number down to 16 bits.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      v > kMaxPrinterNumber)
    return std::nullopt;
  return static_cast<uint16_t>(v);
}

uint16_t Execute(TDialog* d) {
  return TProgram::deskTop->ExecView(d);
}

}  // namespace

TPrintDialog::TPrintDialog() : TDialog(TRect(0, 0, 49, 16), "Text drucken") {
  options |= ofCentered;
  helpCtx = hcPrintDialog;
  // Each of the three items has three states kept in two bits: 0 shows a blank, 1 shows F (footer)
  // and 2 shows K (header).
  items = AddCluster(
      new TMultiCheckBoxes(TRect(3, 4, 32, 7),
                           {"Datei~n~amen drucken", "Datum/Uhr~z~eit drucken", "~S~eitennummer "},
                           3, cfTwoBits, " FK"),
      this, {395, 397, 398});
  AddLabel(this, 2, 3, "~D~rucken in Kopf-/Fusszeile", items);
  Insert(new TStaticText(TRect(3, 8, 33, 10),
                         "W\x84hlen Sie \xAEK\xAF f\x81r Kopfzeile\n"
                         "oder \xAE"
                         "F\xAF f\x81r Fusszeile."));
  extras = AddCluster(
      new TCheckBoxes(TRect(3, 12, 32, 14), {"Zei~l~ennummern drucken", "~P~fad angeben"}), this,
      {325, 326});
  AddLabel(this, 2, 11, "~O~ptionen", extras);
  AddButton(this, 35, 3, "O~K~", cmOK, bfDefault, hcOKButton);
  AddButton(this, 35, 5, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  AddButton(this, 35, 7, "Spei~c~hern", cmPrintSaveOptions, bfNormal, 183);
  AddButton(this, 35, 9, "Dr~u~cker...", cmPrintPrinterButton, bfNormal, 182);
  AddButton(this, 35, 11, "~H~ilfe", cmHelp, bfNormal, hcHelpButton);
  FocusFirst();
}

// The base class goes first, so only commands it has left in the event are looked at here.
void TPrintDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evCommand) return;
  if (event.message.command == cmPrintSaveOptions) {
    // Saving closes the dialog with its own result, so it asks Valid for cmOK to pass the same
    // checks as the OK button. If that fails the dialog stays open, and the command is used up
    // either way.
    if (Valid(cmOK)) EndModal(cmPrintSaveOptions);
    ClearEvent(event);
  } else if (event.message.command == cmPrintPrinterButton) {
    // Cleared before the callback, which may run a whole dialog of its own on top of this one.
    ClearEvent(event);
    if (onPrinterOptions) onPrinterOptions();
  }
}

void TPrintDialog::SetFrom(const TPrinterSettings& s) {
  // Three items of two bits fill bits 0 to 5, hence the mask 0x3F.
  uint32_t v = s.HeaderFooterItems & 0x3F;
  items->SetData(&v);
  // Bit 0 is the line numbers and bit 1 the path, in the order of the boxes; both set give 3. The
  // value is stored directly, so the cluster must be redrawn by hand.
  extras->value = (s.LineNumbers ? 1u : 0u) | (s.FileNameWithPath ? 2u : 0u);
  extras->DrawView();
}

void TPrintDialog::TakeInto(TPrinterSettings& s) const {
  uint32_t v = 0;
  items->GetData(&v);
  s.HeaderFooterItems = v;
  s.LineNumbers = extras->value & 1u;
  s.FileNameWithPath = extras->value & 2u;
}

TPrinterOptionsDialog::TPrinterOptionsDialog() : TDialog(TRect(0, 0, 60, 16), "Drucker-Optionen") {
  options |= ofCentered;
  helpCtx = hcPrinterOptionsDialog;
  // The index of a button is stored as the port number, so the order of these texts must not
  // change.
  port = AddCluster(
      new TRadioButtons(TRect(3, 3, 37, 6), {"LPT ~1~", "LPT ~2~", "LPT ~3~", "~C~OM 1", "C~O~M 2",
                                             "CO~M~ 3", "COM ~4~", "~D~atei:"}),
      this, {360, 361, 362, 363, 364, 365, 366, 367});
  AddLabel(this, 2, 2, "Druckeranschluss: ", port);
  outputFile = new TInputLine(TRect(37, 4, 58, 5), 79);
  outputFile->helpCtx = 211;
  Insert(outputFile);
  extras = AddCluster(new TCheckBoxes(TRect(3, 8, 34, 10),
                                      {"~E~igener Zeichensatz", "~S~eitenvorschub ausf\x81hren"}),
                      this, {348, 349});
  AddLabel(this, 2, 7, "Optionen", extras);
  // Own characters need a screen that can show them (not a monochrome one).
  if (TProgram::appPalette == apMonochrome) extras->SetButtonState(1u, false);
  emulation = AddCluster(new TRadioButtons(TRect(37, 8, 58, 10), {"~9~-Nadel", "~L~aserjet"}), this,
                         {384, 385});
  AddLabel(this, 36, 7, "Emulation", emulation);
  linesPerPage = AddNumber(this, 11, "~Z~eilen pro Seite :", 210);
  columnsPerPage = AddNumber(this, 12, "S~p~alten pro Seite :", 212);
  interval = AddNumber(this, 13, "Druck~i~ntervall :", 202);
  AddButton(this, 34, 11, "O~K~", cmOK, bfDefault, hcOKButton);
  AddButton(this, 46, 11, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  AddButton(this, 34, 13, "~H~ilfe", cmHelp, bfNormal, hcHelpButton);
  FocusFirst();
}

void TPrinterOptionsDialog::SetFrom(const TPrinterSettings& s) {
  // A stored port beyond the known ones falls back to the first button. sel moves the cluster's
  // cursor to the chosen button as well.
  port->value = s.Port < kPrinterPortCount ? s.Port : 0;
  port->sel = static_cast<int>(port->value);
  outputFile->SetText(s.OutputFile);
  extras->value = (s.OwnCharset ? 1u : 0u) | (s.FormFeedAtEnd ? 2u : 0u);
  emulation->value = s.Emulation == kEmulationLaserJet ? 1u : 0u;
  emulation->sel = static_cast<int>(emulation->value);
  // Stored numbers above the limit are shown as the limit, because the validator would refuse them
  // in the field.
  linesPerPage->SetText(std::to_string(std::min<unsigned>(s.LinesPerPage, kMaxPrinterNumber)));
  columnsPerPage->SetText(std::to_string(std::min<unsigned>(s.ColumnsPerPage, kMaxPrinterNumber)));
  interval->SetText(std::to_string(std::min<unsigned>(s.Interval, kMaxPrinterNumber)));
  DrawView();
}

// Only the interval reports through intervalValid. A line or column field without a number
// silently keeps the value already in s.
void TPrinterOptionsDialog::TakeInto(TPrinterSettings& s, bool& intervalValid) const {
  s.Port = static_cast<uint8_t>(port->value);
  s.OutputFile = outputFile->Text();
  // A disabled box counts as unticked, so pressing OK on a monochrome screen stores false even if
  // the setting was on.
  s.OwnCharset = (extras->value & 1u) && extras->ButtonState(0);
  s.FormFeedAtEnd = extras->value & 2u;
  s.Emulation = emulation->value == 1 ? kEmulationLaserJet : kEmulationNinePin;
  if (auto v = NumberOf(linesPerPage->Text())) s.LinesPerPage = *v;
  if (auto v = NumberOf(columnsPerPage->Text())) s.ColumnsPerPage = *v;
  std::optional<uint16_t> i = NumberOf(interval->Text());
  intervalValid = i.has_value();
  if (i) s.Interval = *i;
}

TPrintChoice RunPrintDialog(TPrinterSettings& settings, TPrintHost& host,
                            const std::function<void()>& printerOptions) {
  TPrinterSettings shown = settings;
  for (;;) {
    auto* d = new TPrintDialog;
    d->SetFrom(shown);
    d->onPrinterOptions = [&] {
      if (printerOptions) printerOptions();
      // The page size may have changed under the dialog.
      const TPrinterSettings header = shown;
      // Everything except this dialog's own three fields is read again from settings, so the page
      // check after the dialog uses the new lines and columns.
      shown = settings;
      shown.HeaderFooterItems = header.HeaderFooterItems;
      shown.LineNumbers = header.LineNumbers;
      shown.FileNameWithPath = header.FileNameWithPath;
    };
    const uint16_t result = Execute(d);
    // The controls must be read before the dialog is deleted. After Cancel they are ignored.
    if (result == cmOK || result == cmPrintSaveOptions) d->TakeInto(shown);
    delete d;
    if (result != cmOK && result != cmPrintSaveOptions) return TPrintChoice::Cancelled;
    if (auto problem =
            PageSizeProblem(shown.LinesPerPage, shown.ColumnsPerPage, shown.HeaderFooterItems)) {
      host.ShowError(*problem);
      continue;
    }
    // Only the three fields of this dialog go back. Printer options accepted meanwhile are already
    // in settings and stay there even when printing is cancelled.
    settings.HeaderFooterItems = shown.HeaderFooterItems;
    settings.LineNumbers = shown.LineNumbers;
    settings.FileNameWithPath = shown.FileNameWithPath;
    return result == cmOK ? TPrintChoice::Print : TPrintChoice::Saved;
  }
}

bool RunPrinterOptions(TPrinterSettings& settings, TPrintHost& host) {
  TPrinterSettings shown = settings;
  for (;;) {
    auto* d = new TPrinterOptionsDialog;
    d->SetFrom(shown);
    const uint16_t result = Execute(d);
    bool intervalValid = true;
    if (result == cmOK) d->TakeInto(shown, intervalValid);
    delete d;
    if (result != cmOK) return false;
    // TakeInto left the old interval in shown, so the reopened dialog offers the last usable
    // number beside the other new entries.
    if (!intervalValid) {
      host.ShowError("Das Druckintervall ist ung\x81ltig!");
      continue;
    }
    if (shown.Port == kPrinterPortFile && shown.OutputFile.empty()) {
      host.ShowError("Geben Sie bitte die Ausgabedatei an!");
      continue;
    }
    if (auto problem =
            PageSizeProblem(shown.LinesPerPage, shown.ColumnsPerPage, shown.HeaderFooterItems)) {
      host.ShowError(*problem);
      continue;
    }
    // Compared before settings is overwritten. Changes to page size, interval, own characters or
    // form feed are stored too but give false, the same answer as Cancel.
    const bool reassign = shown.Port != settings.Port || shown.OutputFile != settings.OutputFile ||
                          shown.Emulation != settings.Emulation;
    settings = shown;
    return reassign;
  }
}

}  // namespace quill
