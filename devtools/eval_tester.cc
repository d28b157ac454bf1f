/*
 * Tries evaluation settings on sample text and turns the outcome into list entries and a one-line
 * summary. The dialog gets its lines from EvalSampleLines, passes them to RunEvalTest with the
 * exit code typed in, and puts the returned report into its controls. RunEvalTest itself needs no
 * dialog: it calls the engine with a reporter that collects the message texts as list entries. The
 * dialog runs the test once at the end of its constructor and again on each cmEvalTestRun.
 */
#include "devtools/eval_tester.h"

#include <memory>

#include "common/help_contexts.h"
#include "devtools/error_messages.h"
#include "devtools/eval_dialog_parts.h"
#include "devtools/eval_engine.h"
#include "editor/clipboard.h"
#include "editor/text_view.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/list_box.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"
#include "textui/validator.h"

namespace quill {

using namespace eval_parts;

namespace {

// Holds a reference to the caller's vector, which therefore has to outlive the reporter.
class TListingReporter : public TEvalReporter {
 public:
  explicit TListingReporter(std::vector<std::string>& entries) : entries_(entries) {}
  // Line breaks become spaces so that each message fills exactly one list entry. The leading
  // character sets messages apart from the numbered errors.
  void ErrorBox(const std::string& text) override {
    std::string line = "\xAF ";
    for (char c : text) line.push_back(c == '\n' ? ' ' : c);
    entries_.push_back(line);
  }

 private:
  std::vector<std::string>& entries_;
};

std::string Places(int n) {
  return std::to_string(n) + (n == 1 ? " Textstelle" : " Textstellen");
}

std::string Entry(int index, const TErrorInfo& e) {
  std::string s = std::to_string(index + 1) + ". ";
  s += e.File.empty() ? std::string("(aktives Fenster)") : RelativeToCurrent(e.File);
  if (e.Line != 0) {
    s += "(" + std::to_string(e.Line);
    if (e.Column != 0) s += "," + std::to_string(e.Column);
    s += ")";
  }
  if (e.Number != 0) s += " Nr. " + std::to_string(e.Number);
  s += ": " + e.Message;
  return s;
}

// Appends to lines without clearing it; EvalSampleLines has emptied the vector before.
void LinesOf(TTextStore& store, std::vector<std::string>& lines) {
  for (int i = 0; i < store.Count(); ++i) lines.push_back(store.GetLine(i));
}

}  // namespace

// The entries list the errors first and the messages after them, while report.errors counts the
// errors alone, so entries can be longer than that number. A stopped evaluation still reports the
// errors it had found up to then.
TEvalTestReport RunEvalTest(const TEvaluationSettings& settings,
                            const std::vector<std::string>& lines, uint16_t exitWord,
                            const std::string& directory) {
  TEvalTestReport report;
  std::vector<std::string> messages;
  TListingReporter reporter(messages);
  const TEvalResult r =
      EvaluateMessages({settings, lines, exitWord, &ErrorMessages(), directory}, reporter);
  report.errors = r.errors.Count();
  for (int i = 0; i < r.errors.Count(); ++i) report.entries.push_back(Entry(i, r.errors.At(i)));
  report.entries.insert(report.entries.end(), messages.begin(), messages.end());
  switch (r.outcome) {
    case TEvalOutcome::NotEvaluated: report.summary = "Keine Fehlerauswertung eingestellt."; break;
    case TEvalOutcome::NoError: report.summary = kMsgNoError; break;
    case TEvalOutcome::Errors: report.summary = Places(report.errors) + " gefunden."; break;
    case TEvalOutcome::Stopped:
      report.summary = "Auswertung abgebrochen; " + Places(report.errors) + " gefunden.";
      break;
    case TEvalOutcome::NoMemory: report.summary = kMsgNoMemory; break;
  }
  return report;
}

bool EvalSampleLines(TEvalSampleSource source, const TEvalSamples& samples,
                     std::vector<std::string>& lines) {
  // Cleared before the source is examined, so a source without lines never leaves those of an
  // earlier call behind.
  lines.clear();
  switch (source) {
    case TEvalSampleSource::ProgramOutput: {
      // Both the function and the vector it returns may be null; either case counts as no output,
      // just like an empty vector.
      const std::vector<std::string>* out =
          samples.programOutput ? samples.programOutput() : nullptr;
      if (!out || out->empty()) return false;
      lines = *out;
      return true;
    }
    case TEvalSampleSource::Clipboard: {
      TTextView* clip = ClipboardView();
      if (!clip || !clip->Store) return false;
      // A block returned by ClipGet takes precedence; without one the whole clipboard text is
      // used. The unique_ptr releases the block once its lines are copied.
      if (std::unique_ptr<TTextStore> block = ClipGet(*clip)) {
        LinesOf(*block, lines);
      } else {
        LinesOf(*clip->Store, lines);
      }
      // A single empty line also counts as an empty clipboard.
      return !(lines.empty() || (lines.size() == 1 && lines[0].empty()));
    }
    case TEvalSampleSource::ActiveWindow: {
      TTextView* v = TTextView::LastActive;
      // The clipboard's own view is refused here, because it has a source of its own. An active
      // window with empty text still returns true, unlike the other two sources.
      if (!v || !v->Store || v->IsClipboardView()) return false;
      LinesOf(*v->Store, lines);
      return true;
    }
  }
  return false;
}

namespace {

// "Suchwege ausprobieren": the source, the exit code to assume, the list of what was found.
class TTesterDialog : public TDialog {
 public:
  // All controls have to exist before the closing call of Run, which reads source and exitCode and
  // fills list and summary.
  TTesterDialog(const TEvaluationSettings& settings, const TEvalSamples& samples)
      : TDialog(TRect(0, 0, 78, 20), "Suchwege ausprobieren"),
        settings_(settings),
        samples_(samples) {
    options |= ofCentered;
    helpCtx = hcEvalTesterDialog;
    source = InsertCluster<TRadioButtons>(
        this, TRect(2, 3, 40, 6),
        {"~A~usgaben des 1. Programms", "~Z~wischenablage", "A~k~tives Editorfenster"},
        {hcEvalTesterSource, hcEvalTesterSource, hcEvalTesterSource});
    InsertLabel(this, 2, 2, "~Q~uelle", source);
    exitCode = new TInputLine(TRect(44, 3, 50, 4), 3, new TRangeValidator(0, 255));
    exitCode->helpCtx = hcEvalTesterExitCode;
    Insert(exitCode);
    InsertLabel(this, 44, 2, "~B~eendigungscode", exitCode);
    summary = new TParamText(TRect(44, 5, 76, 7));
    Insert(summary);
    auto* bar = new TScrollBar(TRect(75, 8, 76, 17));
    Insert(bar);
    list = new TListBox(TRect(2, 8, 75, 17), 1, bar);
    list->helpCtx = hcEvalTesterList;
    Insert(list);
    InsertLabel(this, 2, 7, "~G~efundene Textstellen", list);
    InsertButton(this, 38, 17, 12, "~S~tarten", cmEvalTestRun, bfDefault, hcEvalTesterDialog);
    // Split so that the "e" of "en" is not read as a further digit of the hex escape.
    InsertButton(this, 51, 17, 12,
                 "Schlie\xE1"
                 "en",
                 cmCancel, bfNormal, hcCancelButton);
    InsertButton(this, 64, 17, 11, "~H~ilfe", cmHelp, bfNormal);

    // 1 is assumed unless the program's output is there and its exit word can be asked for. With
    // settings that take 0 for success, as the presets do, a sample from another source is then
    // still searched for errors.
    uint16_t exitWord = 1;
    std::vector<std::string> lines;
    if (EvalSampleLines(TEvalSampleSource::ProgramOutput, samples_, lines)) {
      source->value = 0;
      if (samples_.exitWord) exitWord = samples_.exitWord();
    } else {
      // This call only finds out whether an editor window can supply lines; Run fetches them
      // again. The values 0, 1 and 2 are those of TEvalSampleSource and also the order of the
      // radio buttons, so the three have to be changed together.
      source->value = EvalSampleLines(TEvalSampleSource::ActiveWindow, samples_, lines) ? 2 : 1;
    }
    source->sel = static_cast<int>(source->value);
    // Only the low byte is shown: an exit word of 0x0103 appears as 3.
    exitCode->SetText(std::to_string(exitWord & 0xFF));
    exitCode->SelectAll(false);
    FocusFirst();
    Run();
  }

  void HandleEvent(TEvent& event) override {
    // The base class handles the event first, so the test starts only if the command is still
    // there afterwards.
    TDialog::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmEvalTestRun) {
      Run();
      ClearEvent(event);
    }
  }

  void Run() {
    std::vector<std::string> lines;
    const auto which = static_cast<TEvalSampleSource>(source->value);
    if (!EvalSampleLines(which, samples_, lines)) {
      // The old entries are removed too, so that the list never shows results of a source other
      // than the one the summary speaks of.
      list->NewList({});
      summary->SetString(which == TEvalSampleSource::ProgramOutput
                             ? "Keine Ausgaben des 1. Programms verf\x81gbar."
                         : which == TEvalSampleSource::Clipboard ? "Die Zwischenablage ist leer."
                                                                 : "Kein Editorfenster aktiv.");
      return;
    }
    // Characters other than digits are skipped and an empty field gives 0. The mask below keeps
    // the low byte, so 300 would be evaluated as 44.
    unsigned code = 0;
    for (char c : exitCode->Text())
      if (c >= '0' && c <= '9') code = code * 10 + static_cast<unsigned>(c - '0');
    const TEvalTestReport report =
        RunEvalTest(settings_, lines, static_cast<uint16_t>(code & 0xFF), CurrentDirectory());
    list->NewList(report.entries);
    summary->SetString(report.summary);
  }

  TRadioButtons* source = nullptr;
  TInputLine* exitCode = nullptr;
  TParamText* summary = nullptr;
  TListBox* list = nullptr;

 private:
  // Copies, so the dialog does not depend on the lifetime of the objects passed to the
  // constructor.
  TEvaluationSettings settings_;
  TEvalSamples samples_;
};

}  // namespace

// The caller owns the dialog. Its first test has already run when this returns.
TDialog* MakeEvalTesterDialog(const TEvaluationSettings& settings, const TEvalSamples& samples) {
  return new TTesterDialog(settings, samples);
}

void RunEvalTesterDialog(const TEvaluationSettings& settings, const TEvalSamples& samples) {
  if (!TProgram::deskTop) return;
  auto* d = new TTesterDialog(settings, samples);
  TProgram::deskTop->ExecView(d);
  delete d;
}

}  // namespace quill
