/*
 * Connects the find and replace menu commands to their handlers, with one rule that enables them
 * while textFront is set. The dialog commands are handed on through ToDesktop under a second
 * command code, while the two all-files commands call their functions directly.
 */
#include "search/search_module.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "search/find_all.h"
#include "search/find_dialogs_commands.h"

namespace quill {

void DeclareSearchCommands(TCommandRegistry& registry) {
  auto textFront = [](const TProgramFacts& f) { return f.textFront; };
  registry.Add({
      {.code = cmSearchDialog, .handler = ToDesktop(cmFind), .enabled = textFront},
      {.code = cmSearchNext, .handler = ToDesktop(cmSearchAgain), .enabled = textFront},
      {.code = cmReplaceDialog, .handler = ToDesktop(cmReplace), .enabled = textFront},
      {.code = cmFindInAllFiles,
       .helpContext = hcFindInAllFiles,
       .handler = [](TEvent&) { FindInAllFiles(); },
       .enabled = textFront},
      {.code = cmReplaceInAllFiles,
       .helpContext = hcReplaceInAllFiles,
       .handler = [](TEvent&) { ReplaceInAllFiles(); },
       .enabled = textFront},
  });
}

void InstallSearch(TProgramContext& context) {
  // A refused install leaves before anything is registered, so a repeated call adds no second set
  // of commands.
  if (!context.BeginInstall("search")) return;
  InstallSearchCommands();
  DeclareSearchCommands(context.Commands());
}

}  // namespace quill
