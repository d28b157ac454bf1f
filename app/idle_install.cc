/*
 * Adds the screen-saver options command, with its help context and a handler that opens the dialog
 * on the saver options, unless BeginInstall turns the part away.
 */
#include "app/idle_install.h"

#include "app/screen_saver_dialog.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/program_context.h"

namespace quill {

void InstallIdle(TProgramContext& context) {
  if (!context.BeginInstall("idle")) return;
  context.Commands().Add({
      .code = cmScreenSaverOptions,
      .helpContext = hcScreenSaverOptions,
      .handler = [](TEvent&) { RunScreenSaverOptions(Options().Saver); },
  });
}

}  // namespace quill
