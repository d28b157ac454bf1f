/*
 * Keeps a list of views and one idle task that sends them the second tick. The first Enter adds
 * the task, which names its next due time after each broadcast and ends once the list is empty.
 * events_ remembers where the task was added, so Leave and the destructor remove it from there and
 * not from the context in force by then.
 */
#include "common/time_views.h"

#include <algorithm>

#include "common/commands.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "platform/clock.h"
#include "textui/view.h"

namespace quill {

namespace {

constexpr uint32_t kSecondTicks = 18;

}  // namespace

TTimeViews::~TTimeViews() {
  if (events_ && taskId_) events_->RemoveIdleTask(taskId_);
}

// At 40 the remainder is 4, so 14 ticks are added and the result is 54; at 36 a full 18 are added,
// so a tick just handled is not due again at once.
uint32_t TTimeViews::NextTickAfter(uint32_t now) {
  return TicksAfter(now, kSecondTicks - now % kSecondTicks);
}

void TTimeViews::Enter(TView* view) {
  if (!view || Contains(view)) return;
  views_.push_back(view);
  // The id alone is not enough: when events_ no longer has the task, a new one is added.
  if (taskId_ && events_ && events_->HasIdleTask(taskId_)) return;
  events_ = &Events();
  taskId_ = events_->AddIdleTask({.name = "second tick",
                                  .due = NextTickAfter(TickCount()),
                                  .run = [this](uint32_t now) -> std::optional<uint32_t> {
                                    Broadcast();
                                    if (views_.empty()) {
                                      taskId_ = 0;
                                      return std::nullopt;
                                    }
                                    return NextTickAfter(now);
                                  },
                                  .step = TIdleStep::SecondTick});
}

void TTimeViews::Leave(TView* view) {
  std::erase(views_, view);
  if (views_.empty() && taskId_ && events_) {
    events_->RemoveIdleTask(taskId_);
    taskId_ = 0;
  }
}

bool TTimeViews::Contains(const TView* view) const {
  return std::find(views_.begin(), views_.end(), view) != views_.end();
}

void TTimeViews::Broadcast() {
  // A copy: a view may leave (or a new one enter) while the tick is handled.
  const std::vector<TView*> views = views_;
  // The live list is asked before each message, since a view handled earlier may have made this
  // one leave, and its pointer may be dead.
  for (TView* v : views)
    if (Contains(v)) Message(v, evBroadcast, cmSecondTick, nullptr);
}

TTimeViews& TimeViews() {
  return Context().Service<TTimeViews>();
}

}  // namespace quill
