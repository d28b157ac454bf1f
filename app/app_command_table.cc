// The commands the application carries out itself, declared with their enabling rules.
#include "app/app_command_table.h"

#include "app/app_commands.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/options_host.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "storage/text_store.h"
#include "textui/help_viewer.h"

namespace quill {

namespace {

// The help context of the focused view.
uint16_t CurrentHelpContext() {
  // Follows current from the application down to the innermost view and asks that one; a group
  // with no current view answers for itself. Without an application the result is 0.
  TView* v = TProgram::application;
  if (!v) return 0;
  while (auto* g = dynamic_cast<TGroup*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  return v->GetHelpCtx();
}

// Adapts a function without parameters to the handler type; the function does not get to see the
// event.
TCommandHandler Run(void (*action)()) {
  return [action](TEvent&) { action(); };
}

// Fixes the topic when the table is built, while cmHelp looks up the focused view at the moment
// the command runs.
TCommandHandler Help(THelpContext context) {
  return [context](TEvent&) { ShowHelp(context); };
}

TCommandHandler OptionsCommand(TCommand command) {
  return [command](TEvent&) { HandleOptionsCommand(command); };
}

// The shared rule of cmSaveAll, cmSaveAs and cmColumnMode, so that the three are enabled and
// disabled together.
bool TextFront(const TProgramFacts& f) {
  return f.textFront;
}

}  // namespace

void InstallApp(TProgramContext& context) {
  // Keeps a second call from adding the commands and the options writer to the same context again.
  if (!context.BeginInstall("app")) return;
  TCommandRegistry& r = context.Commands();
  // The handlers and rules run long after this function has returned, so they hold nothing by
  // reference: the lambdas capture nothing, and Run, Help and OptionsCommand copy their argument.
  // An entry without a handler only declares the command, with its rule if it has one.
  r.Add({
      {.code = cmHelp, .handler = [](TEvent&) { ShowHelp(CurrentHelpContext()); }},
      {.code = cmPreviousHelpTopic,
       .handler =
           [](TEvent&) {
             // Without an earlier topic the command does nothing; back() on an empty list would be
             // undefined.
             if (THelpViewer::backList.empty()) return;
             uint16_t ctx = THelpViewer::backList.back();
             // The topic is copied and taken off the list before it is shown: with 3 and 7 in the
             // list, 7 is removed and shown, and 3 becomes the last entry.
             THelpViewer::backList.pop_back();
             ShowHelp(ctx);
           }},
      {.code = cmHelpIndex, .handler = Help(hcTopicIndex)},
      {.code = cmHelpWindows, .handler = Help(hcTopicWindows)},
      {.code = cmHelpOnHelp, .handler = Help(hcHelpWindow)},
      {.code = cmHelpEditor, .handler = Help(hcTextView)},
      {.code = cmHelpCommandLine, .handler = Help(hcTopicCommandLine)},
      {.code = cmHelpMenus, .handler = Help(hcTopicMenus)},
      {.code = cmSaveAll, .handler = [](TEvent&) { SaveAllTexts(); }, .enabled = TextFront},
      {.code = cmSaveAs, .handler = Run(SaveAsDialog), .enabled = TextFront},
      {.code = cmColumnMode,
       .menuText =
           [] {
             // Names the mode the command would switch to, not the current one: in column mode the
             // text offers marking by lines. It is worked out when asked for, so it follows the
             // toggle.
             return std::string(BlockMode() == TBlockMode::Columns
                                    ? "Zeilen~o~rientiert markieren "
                                    : "Spalteno~r~ientiert markieren");
           },
       .handler = Run(ToggleColumnMode),
       .enabled = TextFront},
      {.code = cmClearClipboard,
       .handler = Run(ClearClipboardWindow),
       .enabled = [](const TProgramFacts& f) { return f.clipboardHasText; }},
      {.code = cmUndoClose,
       .handler = Run(UndoClose),
       .enabled = [](const TProgramFacts& f) { return f.closedWindowStored; }},
      {.code = cmArrangeIcons,
       .handler = Run(ArrangeIcons),
       .enabled = [](const TProgramFacts& f) { return f.iconizable; }},
      {.code = cmNew, .handler = Run(NewText)},
      {.code = cmExit, .handler = [](TEvent&) { ExitProgram(); }},
      {.code = cmOpen, .handler = Run(OpenDialog)},
      {.code = cmOpenWildcard, .handler = Run(OpenWildcardDialog)},
      {.code = cmChangeDir, .handler = Run(ChangeDirDialog)},
      {.code = cmReinitDesktop, .handler = Run(ReinitDesktop)},
      {.code = cmShowClipboard, .handler = Run(ShowClipboardWindow)},
      {.code = cmAbout, .handler = Run(AboutBox)},
      {.code = cmWait, .handler = Run(WaitFifthSecond)},
      {.code = cmEndPullDown, .handler = Run(RunPendingTearOff)},
      // The windowing layer's window commands, with the program's rule.
      {.code = cmTile,
       .enabled =
           [](const TProgramFacts& f) { return f.textWindows > 0 || f.tileableWindows > 0; }},
      {.code = cmCascade,
       .enabled =
           [](const TProgramFacts& f) { return f.textWindows > 0 || f.tileableWindows > 0; }},
      {.code = cmMinimize},
  });
  // The options file is written back at the end (and before child programs) when the
  // environment option says so.
  context.Events().AddShutdownWriter({.name = "options",
                                      .wanted =
                                          [] {
                                            TOptions& options = Options();
                                            // Must come before the test, which reads the bit from
                                            // EnvironmentWord as PackWords leaves it. The answer
                                            // is worked out when the writer is asked, not at
                                            // installation, so a later change of the option
                                            // counts.
                                            options.PackWords();
                                            return (options.EnvironmentWord & eoSaveOptions) != 0;
                                          },
                                      .write = WriteOptionsWhenWanted,
                                      .beforeRuns = true,
                                      .step = TShutdownStep::Options});
  // These seven share HandleOptionsCommand, which tells them apart by the code. OptionsCommand
  // copies c into each handler, because the loop variable is gone by the time one runs.
  for (TCommand c : {cmEditorOptions, cmEnvironmentOptions, cmColors, cmMouseKeyboard, cmSystemInfo,
                     cmSaveOptionsAs, cmLoadOptions})
    r.Add({.code = c, .handler = OptionsCommand(c)});
}

}  // namespace quill
