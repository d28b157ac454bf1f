/*
 * Registers the clock's commands, the alarm's tasks and the window's stream types with a program's
 * context; a second call for the same context ends at BeginInstall.
 */
#include "accessories/clock_module.h"

#include "accessories/alarm_dialog.h"
#include "accessories/alarm_ringing.h"
#include "accessories/alarm_state.h"
#include "accessories/clock_window.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"

namespace quill {

void InstallClock(TProgramContext& context) {
  if (!context.BeginInstall("clock")) return;
  context.Service<TAlarm>();
  context.Commands().Add({
      {.code = cmClock,
       .helpContext = hcClock,
       .handler =
           [](TEvent&) {
             // An open clock answers cmFindClock by clearing it, even as an icon; the lambda
             // builds a new window for the case that none answers.
             Context().Host().ShowSingleWindow(
                 cmFindClock, [] { return new TClockWindow(); }, hcClockWindow);
           }},
      {.code = cmAlarmDialog, .handler = [](TEvent&) { RunAlarmDialog(); }},
      // The clear button of the dialog, a command the dialog carries out: off while no alarm
      // is armed.
      {.code = cmAlarmClear, .enabled = [](const TProgramFacts&) { return Alarm().armed; }},
  });
  AddAlarmTasks(context.Events());
  context.Events().AddStreamTypes(RegisterClockStreamTypes);
}

}  // namespace quill
