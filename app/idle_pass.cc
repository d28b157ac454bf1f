// The idle pass of the program, in its order: command enabling, the autosave, the menu texts
// that show a mode, the tick event, the idle tasks of the subsystems (print step, second tick,
// alarm, ...), then the status line. Between passes the program sleeps in the display's wait
// until input comes or the next of these is due: nothing polls.
#include <algorithm>
#include <cmath>

#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/update_commands.h"
#include "common/commands.h"
#include "common/loading_state.h"
#include "common/options.h"
#include "common/program_events.h"
#include "platform/clock.h"
#include "textui/desktop.h"

namespace quill {

namespace {

// The menu texts that show a mode; a change redraws the open menus too.
void UpdateModeMenuTexts() {
  if (UpdateVariableMenuTexts() && TProgram::deskTop)
    Message(TProgram::deskTop, evBroadcast, cmCommandSetChanged, nullptr);
}

}  // namespace

int MsForTicks(uint32_t ticks) {
  // A tick is 1000 / 18.2065 ms; the count may be anywhere within its current tick, so the
  // whole number of ticks from now is waited for, plus a millisecond against rounding.
  const double ms = std::ceil(ticks * 1000.0 / kTicksPerSecond) + 1;
  return static_cast<int>(std::min(ms, 24.0 * 3600 * 1000));
}

void TEditorApp::Idle() {
  if (IdleBusy) {
    // Start-up, loading or an idle task's own message box: the tasks wait, the screen keeps
    // up with the state.
    UpdateCommands();
    UpdateModeMenuTexts();
    TApplication::Idle();
    return;
  }
  IdleBusy = true;
  UpdateCommands();
  idle_.autosave.Step(TickCount(), Options());
  UpdateModeMenuTexts();
  TProgramEvents& events = Events();
  const uint32_t now = TickCount();
  if (now != lastTick_) {
    lastTick_ = now;
    events.tick.Emit(now);
  }
  events.RunIdleTasks(now);
  TApplication::Idle();
  IdleBusy = false;
}

int TEditorApp::IdleWait(int defaultMs) {
  const uint32_t now = TickCount();
  std::optional<uint32_t> ticks;
  auto consider = [&ticks](std::optional<uint32_t> t) {
    if (t && (!ticks || *t < *ticks)) ticks = t;
  };
  if (!IdleBusy) {
    consider(Events().TicksUntilNextIdleTask(now));
    consider(idle_.autosave.TicksUntilDue(now, Options()));
  }
  // The saver runs at every event reading, also inside an idle task's message box.
  consider(idle_.saver.TicksUntilDue(now, Options().Saver));
  if (!ticks) return defaultMs;
  if (*ticks == 0) return 0;
  const int ms = MsForTicks(*ticks);
  return defaultMs < 0 ? ms : std::min(ms, defaultMs);
}

}  // namespace quill
