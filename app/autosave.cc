#include "app/autosave.h"

#include <string>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/options.h"
#include "platform/clock.h"
#include "storage/text_file.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

namespace {

uint32_t IntervalTicks(const TOptions& options) {
  return static_cast<uint32_t>(options.AutoSaveMinutes) * kTicksPerMinute;
}

}  // namespace

std::optional<uint32_t> TAutosave::TicksUntilDue(uint32_t now, const TOptions& options) const {
  if (!options.Env.AutoSave) return std::nullopt;
  // Due once more than the interval has passed.
  const uint32_t wait = IntervalTicks(options) + 1;
  const uint32_t elapsed = ElapsedTicks(stamp_, now);
  return elapsed >= wait ? 0 : wait - elapsed;
}

void TAutosave::Step(uint32_t now, const TOptions& options) {
  if (!options.Env.AutoSave || ElapsedTicks(stamp_, now) <= IntervalTicks(options)) return;
  SetAutosaveInProgress(true);
  if (LoadedTextCount() > 0 && TProgram::deskTop) {
    bool save = true;
    if (options.Env.AskAutoSave)
      save =
          MessageBox("%s Minuten sind vorbei. Sichern?", {std::to_string(options.AutoSaveMinutes)},
                     mfConfirmation | mfYesButton | mfNoButton) == cmYes;
    // A save that fails says so itself; the next attempt comes one interval later.
    if (save) Message(TProgram::deskTop, evBroadcast, cmSaveModified, nullptr);
  }
  // Also after "Nein": the next question comes a whole interval later.
  stamp_ = TickCount();
  SetAutosaveInProgress(false);
}

}  // namespace quill
