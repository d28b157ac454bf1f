/*
 * Adds the calculator to a program context: the command that opens its window, a rule that enables
 * block commands while that window is in front, and the registration of its stream types.
 */
#include "accessories/accessories_module.h"

#include "accessories/calc_window.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"

namespace quill {

void InstallAccessories(TProgramContext& context) {
  // When BeginInstall declines, none of the registrations below are made.
  if (!context.BeginInstall("accessories")) return;
  context.Commands().Add({
      {.code = cmCalculator,
       .helpContext = hcCalculator,
       .handler =
           [](TEvent&) {
             Context().Host().ShowSingleWindow(
                 cmFindCalculator, [] { return new TCalcWindow(); }, hcCalculatorWindow);
           }},
  });
  // The calculator in front copies its display and pastes a number through the block
  // commands.
  context.Commands().AddEnablingAdjuster(
      [](const TProgramFacts& f, const TCommandSet&, TCommandSet& s) {
        // The adjuster can only add commands: with another window in front it leaves the set as it
        // found it.
        if (f.frontContext != hcCalculatorWindow) return;
        s.EnableCmd(cmCopyBlock);
        if (f.clipboardHasBlock) s.EnableCmd(cmPaste);
      });
  context.Events().AddStreamTypes(RegisterCalculatorStreamTypes);
}

}  // namespace quill
