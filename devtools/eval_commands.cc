/*
 * Connects message evaluation to the user interface. EvaluateProgramOutput records the output,
 * runs the engine with status line progress, and passes the result to ShowEvaluationResult. That
 * hands the errors to the navigator, then either lists them in a result window or jumps to the
 * current one. The recorded output also serves as sample data for the options dialog.
 */
#include "devtools/eval_commands.h"

#include <utility>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "devtools/error_messages.h"
#include "devtools/error_messages_dialog.h"
#include "editor/result_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {
namespace {

void ToStatusLine(uint16_t command, const char* text = nullptr) {
  if (!TProgram::statusLine) return;
  TEvent e = TEvent::Command(command, const_cast<char*>(text));
  TProgram::statusLine->HandleEvent(e);
}

// The engine's boxes in the program's message box, its progress on the status line.
class TProgramReporter : public TEvalReporter {
 public:
  void ErrorBox(const std::string& text) override {
    MessageBox("%s", {text}, mfError | mfOKButton);
  }
  void Progress() override { ToStatusLine(cmLoadProgress); }
};

std::string Places(int n) {
  return std::to_string(n) + (n == 1 ? " Textstelle gefunden." : " Textstellen gefunden.");
}

void OpenErrorWindow(const TErrorList& errors) {
  auto* list = new TSearchResultList(TResultDuplicates::Yes);
  bool all = true;
  // Stops at the first entry the list refuses; the window still opens with those added so far, and
  // the message follows only if it opened.
  for (const TErrorInfo& e : errors.Items())
    if (!list->Add(TResultEntry{e.File, e.Line, e.Column, e.Message})) {
      all = false;
      break;
    }
  if (!OpenResultWindow("Textstellen", list)) return;
  if (!all) MessageBox("Zu wenig Speicher, um alle Textstellen zu zeigen!", mfError | mfOKButton);
}

}  // namespace

TLastProgramOutput& LastProgramOutput() {
  return Context().Service<TLastProgramOutput>();
}

TEvalSamples ProgramSamples() {
  TEvalSamples samples;
  samples.programOutput = []() -> const std::vector<std::string>* {
    const TLastProgramOutput& last = LastProgramOutput();
    // The pointer refers to the lines kept in the service, so a later evaluation changes what it
    // shows; null means no output has been recorded.
    return last.present ? &last.lines : nullptr;
  };
  samples.exitWord = [] { return LastProgramOutput().exitWord; };
  return samples;
}

void StatusMessage(const std::string& text) {
  // Held in a local because the event carries only a pointer to the characters, which must stay
  // valid during the call.
  const std::string literal = FormatLiteral(text);
  ToStatusLine(cmLoadBegin, literal.c_str());
}

void ShowEvaluationResult(TEvalResult&& result, bool errorsInWindow) {
  TErrorNavigator& n = ErrorNavigator();
  switch (result.outcome) {
    case TEvalOutcome::NotEvaluated: return;
    case TEvalOutcome::NoError:
      n.Clear();
      StatusMessage(kMsgNoError);
      return;
    case TEvalOutcome::NoMemory: n.Clear(); return;
    case TEvalOutcome::Errors:
    case TEvalOutcome::Stopped: break;
  }
  // Read before the list is moved into the navigator; from then on the errors are reached through
  // n.
  const int count = result.errors.Count();
  n.Replace(std::move(result.errors), result.current);
  // The replacement above has already dropped the previous errors, so an empty result leaves no
  // current error and no new message.
  if (count == 0) return;
  if (errorsInWindow) {
    OpenErrorWindow(n.List());
  } else {
    ReportShowError(n.Show(), kMsgNoViewForError);
  }
  StatusMessage(Places(count));
}

TEvalOutcome EvaluateProgramOutput(const TEvaluationSettings& settings,
                                   const std::vector<std::string>& output, uint16_t exitWord,
                                   bool errorsInWindow) {
  TLastProgramOutput& last = LastProgramOutput();
  // Recorded before the mode is checked, so the samples have the latest output even with
  // evaluation turned off.
  last.lines = output;
  last.exitWord = exitWord;
  last.present = true;
  if (settings.Mode == kEvalModeNone) return TEvalOutcome::NotEvaluated;
  const std::string busy = FormatLiteral(std::string(HintText(hcEvaluatingOutput))) + "  ";
  ToStatusLine(cmLoadBegin, busy.c_str());
  TProgramReporter reporter;
  TEvalResult r = EvaluateMessages(
      {settings, output, exitWord, &ErrorMessages(), CurrentDirectory()}, reporter);
  // Ends the busy text before ShowEvaluationResult puts its own on the status line with
  // cmLoadBegin; in the reverse order this command would come after the result message.
  ToStatusLine(cmLoadEnd);
  // Saved first because r is moved from in the next call.
  const TEvalOutcome outcome = r.outcome;
  ShowEvaluationResult(std::move(r), errorsInWindow);
  return outcome;
}

bool EvalOptionsCommand(TEvaluationSettings& settings, const TEvalSamples& samples) {
  return RunEvalOptionsDialog(settings, samples);
}

bool ErrorMessagesCommand() {
  return RunErrorMessagesDialog(ErrorMessages());
}

}  // namespace quill
