/*
 * Connects evaluation, error navigation and the MAP lookup to the command registry of the program
 * context. The handlers and enabling tests capture nothing: they fetch Options() and
 * ErrorNavigator() when they are called, so a later change of the settings or of the error list
 * takes effect without registering anything again. Error navigation is installed first, then the
 * commands and hints follow, and the last step hands the desktop file three functions that write,
 * read and clear the error messages.
 */
#include "devtools/eval_module.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/desktop_tail.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/program_context.h"
#include "devtools/error_messages.h"
#include "devtools/error_navigation.h"
#include "devtools/eval_commands.h"
#include "devtools/map_commands.h"
#include "platform/key_codes.h"

namespace quill {
namespace {

// The commands that show an error or step through the list need this as well as the navigator's
// own answer: with no text window open they stay disabled even when errors are stored.
bool TextWindowOpen(const TProgramFacts& f) {
  return f.textWindows > 0;
}

}  // namespace

void InstallEvaluation(TProgramContext& context) {
  // A false result leaves the call before anything is registered.
  if (!context.BeginInstall("evaluation")) return;
  InstallErrorNavigation();
  TCommandRegistry& r = context.Commands();
  r.Add({
      {.code = cmEvalOptions,
       .helpContext = hcEvalOptions,
       .handler =
           [](TEvent&) {
             // The dialog edits a copy, and only a true result writes it back, so otherwise the
             // active settings stay as they were.
             TEvaluationSettings s = Options().Eval;
             if (EvalOptionsCommand(s, ProgramSamples())) Options().Eval = s;
           }},
      {.code = cmErrorMessages,
       .helpContext = hcErrorMessages,
       .handler = [](TEvent&) { ErrorMessagesCommand(); }},
      // The text view carries these out too (Ctrl-Q W); from the menu they work on whatever
      // window is in front.
      {.code = cmShowError,
       .helpContext = hcShowError,
       .handler = [](TEvent&) { ShowErrorCommand(cmShowError); },
       .enabled =
           [](const TProgramFacts& f) { return TextWindowOpen(f) && ErrorNavigator().CanShow(); }},
      {.code = cmPrevError,
       .helpContext = hcPrevError,
       .handler = [](TEvent&) { ShowErrorCommand(cmPrevError); },
       .enabled =
           [](const TProgramFacts& f) { return TextWindowOpen(f) && ErrorNavigator().CanPrev(); }},
      {.code = cmNextError,
       .helpContext = hcNextError,
       .handler = [](TEvent&) { ShowErrorCommand(cmNextError); },
       .enabled =
           [](const TProgramFacts& f) { return TextWindowOpen(f) && ErrorNavigator().CanNext(); }},
      {.code = cmFindRuntimeError,
       .helpContext = hcFindRuntimeError,
       .handler = [](TEvent&) { FindRuntimeErrorCommand(Options().MapFile); },
       .enabled = [](const TProgramFacts&) { return !Options().MapFile.empty(); }},
      {.code = cmMapFile,
       .helpContext = hcMapFile,
       .handler = [](TEvent&) { MapFileCommand(Options().MapFile); }},
  });
  // Carried out by the text view alone (the view family of InstallErrorNavigation).
  TCommandDescriptor gotoError;
  // Only the code is set; the descriptor brings neither a handler nor an enabling test.
  gotoError.code = cmGotoError;
  r.Add(gotoError);
  // The literal is split after \x81 because a hex escape takes in all hex digits that follow, and
  // the "b" of "bernehmen" would become part of it.
  r.AddHint(hcEvalPresetButton,
            "Fertige Einstellungen f\x81r einen Compiler oder ein Werkzeug \x81"
            "bernehmen");
  r.AddHint(hcEvalTestButton, "Suchwege sofort an einer Ausgabe ausprobieren");
  r.AddHint(hcEvalPresetDialog, "Vorlage ausw\x84hlen");
  r.AddHint(hcEvalTesterSource, "Ausgabe, an der die Suchwege ausprobiert werden");
  r.AddHint(hcEvalTesterList, "Gefundene Textstellen und Meldungen der Auswertung");
  r.AddHint(hcEvalTesterExitCode, "Beendigungscode, mit dem das Programm geendet haben soll");
  r.AddHint(hcEvalTesterDialog, "Suchwege auf die gew\x84hlte Ausgabe anwenden");
  r.AddStatusRange({hcEvalDialog, hcEvalTesterExitCode, {{"~F1~ Hilfe", kbF1, cmHelp}}});
  // The desktop file ends with the error-message table.
  context.Service<TDesktopErrorTable>() = {
      .put = [](TStream& s) { ErrorMessages().Put(s); },
      .get = [](TStream& s) { return ErrorMessages().Get(s); },
      .clear = [] { ErrorMessages().Clear(); },
  };
}

}  // namespace quill
