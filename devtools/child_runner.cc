/*
 * Decides whether a configured program or a shell may start, builds the request for the executor
 * and hands the result back through the host. A program run passes through saving, prompting, the
 * checks of file and parameter line and the host's consent, and can end at these steps before a
 * child starts. Running program 2 may call the same method for program 1 first, with evaluationOk_
 * carrying the verdict from the inner run to the outer one.
 */
#include "devtools/child_runner.h"

#include <errno.h>

#include "devtools/program_file.h"
#include "devtools/program_params.h"

namespace quill {

namespace {

constexpr uint16_t kNoEvaluation = 2;

}  // namespace

// The literals are split after \x81 because a hex escape also takes in the hex digits that follow,
// and the next letter, c, is one.
std::string ShellGreeting() {
  // NOTE: a Linux shell knows no "EXIT": the greeting names the command that ends it.
  return "\r\nAchtung: Keine Programme in der DOS-Shell resident installieren!\n\r"
         "Geben Sie exit ein, um zu Quillora Editor zur\x81"
         "ckzukehren...\r\n";
}

TRunOutcome TChildRunner::RunProgram(int program, const TOptions& options) {
  if (program < 1 || program > 3) return TRunOutcome::Abandoned;
  const TChildProgram& settings = options.Programs[static_cast<size_t>(program - 1)];

  bool saveFailed = false;
  if (options.Env.SaveFilesBeforeRun) saveFailed = !host_.SaveModifiedTexts();

  std::string line = settings.ParameterLine;
  TPromptPlaceholder prompt = FindPromptPlaceholder(line);
  if (prompt.kind != TPromptKind::None) {
    std::string text = prompt.initial;
    const bool ok = host_.PromptParameters(text, prompt.kind == TPromptKind::Prompt);
    // NOTE: only the first program's run is abandoned by Cancel; the other two go on with
    // the line as it stood in the prompt.
    if (!ok && program == 1) return TRunOutcome::Abandoned;
    line = prompt.before + text;
  }

  // Cleared after the saving above, so saves made for this run do not count as changes since it.
  // The reverse order would make program 2 run program 1 again needlessly.
  if (program == 1) host_.SetChangedSinceFirstRun(false);
  if (program == 2 && host_.ChangedSinceFirstRun() && options.Child.FirstBeforeSecond) {
    // Preset to false because the inner run can return without reaching an evaluation. If it
    // fails, the mark it cleared is set again, so the next start of program 2 retries program 1.
    // The result can be Ran although only program 1 ran.
    evaluationOk_ = false;
    TRunOutcome first = RunProgram(1, options);
    if (first != TRunOutcome::Ran || !evaluationOk_) {
      host_.SetChangedSinceFirstRun(true);
      return first;
    }
  }

  const TProgramKind kind = ClassifyProgramFile(settings.ProgramFile);
  if (kind == TProgramKind::NotSet || kind == TProgramKind::NotRunnable) {
    host_.ShowError(kind == TProgramKind::NotSet
                        ? "Kein aufzurufendes Programm angegeben!"
                        : "Keine ausf\x81hrbare Datei als Programm angegeben!");
    host_.ChildReturned();
    return TRunOutcome::Refused;
  }
  // Checked this late so that a missing or unsuitable program is reported even when saving failed.
  if (saveFailed) return TRunOutcome::Abandoned;

  const bool windowOpen = host_.TextWindowOpen();
  const std::string mainFile =
      MainFileForAt(options.MainFile, windowOpen ? host_.ActiveTextFile() : std::string(),
                    options.Child.IgnoreMainExt);
  TExpansion expansion = ExpandParameterLine(line, mainFile, windowOpen);
  if (expansion.error == TExpandError::TooLong) {
    host_.ShowError("Parameterzeile wird durch einf\x81gen der Hauptdatei zu lang!");
    return TRunOutcome::Abandoned;
  }
  if (expansion.error == TExpandError::NoFile) {
    host_.ShowError(
        "Keine Datei vorhanden, um f\x81r \xAE@\xAF in die Parameterzeile einzuf\x81gen!");
    return TRunOutcome::Abandoned;
  }

  if (!host_.MayRun()) return TRunOutcome::Abandoned;
  host_.WriteConfigurationFiles();
  host_.PlaySound("DOSSHELL");

  TExecRequest request;
  request.command = CommandForProgram(settings.ProgramFile, kind, std::move(expansion.args));
  request.capture = program == 1 && options.Child.RedirectOutput;
  // Without redirection the first program's output is read from the kept screen, so the screen is
  // cleared beforehand if an evaluation is to follow.
  request.clearScreen =
      program == 1 && !options.Child.RedirectOutput && options.Eval.Mode != kNoEvaluation;
  const TExecResult result = executor_.Execute(request);

  TRunOutcome outcome = TRunOutcome::Ran;
  if (result.error != 0) {
    outcome = TRunOutcome::Failed;
    if (result.error == ENOMEM || result.error == EAGAIN)
      host_.OutOfMemory();
    else if (result.error == ENOENT)
      host_.ShowError(
          "Angegebenes Programm wurde nicht gefunden, bitte Pfadnamen \x81"
          "berpr\x81"
          "fen!");
    else
      host_.ShowError("Fehler beim Aufrufen des Programmes!");
  } else if (program == 1) {
    // Must be stored before the evaluation, which reads the wait status and the capture flags from
    // this record. A child that failed to start leaves the previous record in place.
    firstRun_ = {true, result.waitStatus, request.capture, result.captureFailed};
    evaluationOk_ = host_.EvaluateFirstProgram();
  } else {
    host_.ProgramFinished();
  }
  host_.ChildReturned();
  return outcome;
}

void TChildRunner::RunShell(const TOptions& options) {
  // Tested before anything is saved or written, so low memory ends the command without side
  // effects.
  if (host_.LowMemory()) {
    host_.OutOfMemory();
    return;
  }
  // The shell starts even when a save failed.
  if (options.Env.SaveFilesBeforeRun) (void)host_.SaveModifiedTexts();
  if (!host_.MayRun()) return;
  host_.WriteConfigurationFiles();
  host_.PlaySound("DOSSHELL");

  TExecRequest request;
  request.command.program = CommandShell();
  request.greeting = ShellGreeting();
  const TExecResult result = executor_.Execute(request);
  // Announced before the error check, so open output windows are refreshed even when the shell
  // could not be started.
  host_.ProgramFinished();
  if (result.error == ENOMEM || result.error == EAGAIN)
    host_.OutOfMemory();
  else if (result.error != 0)
    host_.ShowError("Fehler beim Aufrufen von COMMAND.COM!");
  host_.ChildReturned();
}

}  // namespace quill
