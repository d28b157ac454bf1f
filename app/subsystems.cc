/*
 * Hands one program context to the install functions of the subsystems, one after another in a
 * fixed sequence. The sequence is part of the result: command families appear in the order their
 * installers ran, so a new feature with commands of its own belongs somewhere after InstallEditor.
 */
#include "app/subsystems.h"

#include "accessories/accessories_module.h"
#include "accessories/clock_module.h"
#include "app/app_command_table.h"
#include "app/idle_install.h"
#include "devtools/child_module.h"
#include "devtools/eval_module.h"
#include "editor/editor_module.h"
#include "lists/lists_module.h"
#include "macros/macro_module.h"
#include "print/print_install.h"
#include "search/search_module.h"
#include "transform/transform_module.h"

namespace quill {

void InstallSubsystems(TProgramContext& context) {
  // The application's own commands first; then the editor, whose command families the
  // features' families follow.
  InstallApp(context);
  InstallIdle(context);
  InstallEditor(context);
  InstallAccessories(context);
  InstallSearch(context);
  InstallTransform(context);
  InstallEvaluation(context);
  InstallPrinting(context);
  InstallLists(context);
  InstallChildPrograms(context);
  InstallMacros(context);
  InstallClock(context);
}

}  // namespace quill
