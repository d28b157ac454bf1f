/*
 * Carries out the print commands: a dialog comes first, then the text or block is written to a
 * print file, whose name goes into the spooler's queue. Sending happens later, one step at a time,
 * through the spooler. Settings and character set are shared with the spooler by address, so both
 * must outlive the module. The character set is read and written by free functions that use its
 * FileName and FontsToWrite to decide whether there is anything to save.
 */
#include "print/print_module.h"

#include "common/commands.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "editor/text_view.h"
#include "print/glyph_editor.h"
#include "print/print_dialogs.h"
#include "print/print_file.h"
#include "storage/line_text.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {

namespace {

std::string Literal(const std::string& text) {
  return FormatLiteral(text);
}

}  // namespace

void ReadCharSetAtStart(TCharSetState& state, TPrintHost& host) {
  if (state.FileName.empty()) return;
  switch (ReadCharSetFile(state.FileName, state.Fonts, state.Glyphs)) {
    case TCharSetRead::Ok: return;
    case TCharSetRead::OpenError:
      // No file yet: the built-in sets stay and nothing is worth writing until they change.
      state.FontsToWrite = false;
      return;
    default:
      host.ShowError("Fehler beim Lesen der Zeichens\x84tze!");
      state.FileName.clear();
      return;
  }
}

// True means that nothing failed, which includes having nothing to write.
bool WriteCharSet(TCharSetState& state, TPrintHost& host) {
  if (!state.FontsToWrite || state.FileName.empty()) return true;
  int err = 0;
  if (WriteCharSetFile(state.FileName, state.Fonts, state.Glyphs, err)) return true;
  host.ShowError("Fehler beim Schreiben von " + state.FileName + " !");
  return false;
}

void TProgramPrintHost::ShowError(const std::string& text) {
  MessageBox(Literal(text), mfError | mfOKButton);
}

bool TProgramPrintHost::Confirm(const std::string& text) {
  return MessageBox(Literal(text), mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

void TProgramPrintHost::ShowStatusMessage(const std::string& text) {
  if (TProgram::statusLine == nullptr) return;
  // The event carries a bare pointer into this string, so it must live until HandleEvent returns.
  std::string literal = Literal(text);
  TEvent e = TEvent::Command(cmLoadBegin, literal.data());
  TProgram::statusLine->HandleEvent(e);
}

TPrinterAnswer TProgramPrintHost::PrinterError(int code) {
  return printerError ? printerError(code) : TPrinterAnswer::Abort;
}

// The spooler selects its port while it is being constructed, so settings must already hold the
// port and output file.
TPrintModule::TPrintModule(TPrinterSettings& settings, TCharSetState& charSet, TPrintHost& host,
                           std::function<uint32_t()> clock, TPortTargets targets)
    : settings_(settings),
      charSet_(charSet),
      host_(host),
      spooler_(TPrintResources{&settings, &charSet.Glyphs, &charSet.Fonts}, host, std::move(clock),
               std::move(targets)) {}

// An empty name queues nothing, so callers can pass on the writer's result unchecked.
void TPrintModule::Enqueue(const std::string& printFile) {
  if (!printFile.empty()) spooler_.EnqueuePrintFile(printFile);
}

void TPrintModule::PrinterOptions() {
  // Selecting the port closes an open output or restarts its job, so it waits for the dialog to
  // return true.
  if (RunPrinterOptions(settings_, host_)) spooler_.SelectPrinterPort();
}

void TPrintModule::PrintText(TTextView& view) {
  if (!view.Store) return;
  if (RunPrintDialog(settings_, host_, [this] { PrinterOptions(); }) != TPrintChoice::Print) return;
  TPrintJobInput job;
  job.Settings = settings_;
  job.FileName = view.FileName();
  Enqueue(WriteTextPrintFile(*view.Store, job, host_));
}

void TPrintModule::PrintBlock(TTextView& view) {
  if (!view.Store || !view.BlockShown) return;
  if (RunPrintDialog(settings_, host_, [this] { PrinterOptions(); }) != TPrintChoice::Print) return;
  const TBlockMode mode = BlockMode();
  const TTextPos b = view.BlockBegin, e = view.BlockEnd;
  std::unique_ptr<TTextStore> block =
      view.Store->CopyBlock(mode, b.line - 1, b.col, e.line - 1, e.col - 1);
  if (!block) return;
  int indent = 0;
  if (mode == TBlockMode::Lines) {
    indent = b.col - 1;
    // A block that runs past the last line ends with that line as it is, not padded.
    if (e.line > view.LineCount() && block->Count() > 0) {
      // Trimming must precede the empty-line check below: a last line of padding alone becomes
      // empty here and is then dropped.
      const int last = block->Count() - 1;
      block->ReplaceLine(last, Trimmed(block->GetLine(last)));
    }
    // A line block that ends at the start of a line does not take that line along.
    if (block->Count() > 1 && block->GetLine(block->Count() - 1).empty())
      block->DeleteLine(block->Count() - 1);
  }
  TPrintJobInput job;
  job.Settings = settings_;
  job.FileName = view.FileName();
  Enqueue(WriteBlockPrintFile(*block, b.line, indent, job, host_));
}

// Also sets the flag again that ReadCharSetAtStart cleared for a missing file, so the next
// WriteCharSet creates it.
void TPrintModule::PrinterFont() {
  if (RunPrinterFontEditor(charSet_.Glyphs, charSet_.Fonts.Font25, charSet_.ScreenFontHeight))
    charSet_.FontsToWrite = true;
}

}  // namespace quill
