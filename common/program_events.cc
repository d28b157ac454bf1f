/*
 * Keeps the hooks through which subsystems supply and filter events, work in idle time, register
 * stream types and write their data at shutdown or before runs. RunIdleTasks runs the tasks whose
 * tick time has come; the value a task returns is its next due time, and no value ends it.
 * TicksUntilNextIdleTask and NextIdleDue tell how long the program may wait before a waking task
 * is due. Sources, filters and idle tasks draw their ids from one counter.
 */
#include "common/program_events.h"

#include <algorithm>

#include "common/program_context.h"
#include "platform/clock.h"
#include "textui/event.h"

namespace quill {

int TProgramEvents::AddEventSource(std::function<bool(TEvent&)> source) {
  sources_.emplace_back(++lastId_, std::move(source));
  return lastId_;
}

int TProgramEvents::AddEventFilter(std::function<void(TEvent&)> filter) {
  filters_.emplace_back(++lastId_, std::move(filter));
  return lastId_;
}

void TProgramEvents::RemoveEventSource(int id) {
  std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

void TProgramEvents::RemoveEventFilter(int id) {
  std::erase_if(filters_, [id](const auto& f) { return f.first == id; });
}

bool TProgramEvents::FromSources(TEvent& event) const {
  if (sourcesHeld_ > 0) return false;
  // The copy lets a source add or remove sources while it runs; the change takes effect with the
  // next call.
  const auto sources = sources_;
  for (const auto& s : sources)
    if (s.second(event)) return true;
  return false;
}

void TProgramEvents::Filter(TEvent& event) const {
  const auto filters = filters_;
  for (const auto& f : filters) {
    if (event.what == evNothing) return;
    f.second(event);
  }
}

namespace {

// The ticks from since to due. A due time before since by less than half a day is overdue;
// one further back lies past midnight, after the count started again at 0.
uint32_t IntervalOf(uint32_t since, uint32_t due) {
  // For example, since = 1000 and due = 990 give 0, as the task is overdue, while a since 50 ticks
  // before midnight and due = 30 give 80.
  const auto d = static_cast<int32_t>(due - since);
  if (d >= 0) return static_cast<uint32_t>(d);
  if (since - due <= kBiosTicksPerDay / 2) return 0;
  return ElapsedTicks(since, due);
}

}  // namespace

int TProgramEvents::AddIdleTask(TIdleTask task) {
  idleTasks_.push_back({++lastId_, std::move(task), TickCount(), false});
  return lastId_;
}

void TProgramEvents::RemoveIdleTask(int id) {
  std::erase_if(idleTasks_, [id](const TScheduled& t) { return t.id == id; });
}

void TProgramEvents::RescheduleIdleTask(int id, uint32_t due) {
  for (TScheduled& t : idleTasks_) {
    if (t.id != id) continue;
    t.task.due = due;
    // The interval is measured from since, so it must restart together with the new due time.
    t.since = TickCount();
  }
}

bool TProgramEvents::HasIdleTask(int id) const {
  return std::any_of(idleTasks_.begin(), idleTasks_.end(),
                     [id](const TScheduled& t) { return t.id == id; });
}

void TProgramEvents::RunIdleTasks(uint32_t now) {
  // The due tasks by their steps and times; each is looked up again before it runs, since an
  // earlier one may have removed it.
  struct TDue {
    TIdleStep step;
    uint32_t late;  // ticks past its due time
    int id;
  };
  std::vector<TDue> due;
  for (TScheduled& t : idleTasks_) {
    if (t.running) continue;
    if (t.task.asleep && t.task.asleep()) {
      // Due at once when it wakes up.
      t.since = t.task.due = now;
      continue;
    }
    // Both spans count from since, which keeps the comparison valid across midnight: since = 100,
    // due = 150 and now = 170 give 50 and 70, so the task is 20 ticks late.
    const uint32_t interval = IntervalOf(t.since, t.task.due);
    const uint32_t elapsed = ElapsedTicks(t.since, now);
    if (elapsed >= interval) due.push_back({t.task.step, elapsed - interval, t.id});
  }
  // Lower steps run first, within a step the latest task first; equal ones keep the order in which
  // they were added.
  std::stable_sort(due.begin(), due.end(), [](const TDue& a, const TDue& b) {
    if (a.step != b.step) return a.step < b.step;
    return a.late > b.late;
  });
  auto find = [this](int id) {
    return std::find_if(idleTasks_.begin(), idleTasks_.end(),
                        [id](const TScheduled& t) { return t.id == id; });
  };
  for (const TDue& d : due) {
    auto it = find(d.id);
    if (it == idleTasks_.end() || it->running) continue;
    // Keeps the task from being started again when its own work leads to a nested idle pass.
    it->running = true;
    // Run from a copy, since a task that removes itself would otherwise destroy the function being
    // executed.
    auto run = it->task.run;
    std::optional<uint32_t> next = run ? run(now) : std::nullopt;
    // The task may have added or removed tasks, which can move the vector's elements, so the old
    // iterator must not be used.
    it = find(d.id);
    if (it == idleTasks_.end()) continue;
    it->running = false;
    if (next) {
      it->task.due = *next;
      // Counted from the end of the run, not from now, because the task itself may have taken some
      // ticks. The returned time also replaces one set by RescheduleIdleTask during the run.
      it->since = TickCount();
    } else {
      idleTasks_.erase(it);
    }
  }
}

std::optional<uint32_t> TProgramEvents::TicksUntilNextIdleTask(uint32_t now) const {
  std::optional<uint32_t> next;
  for (const TScheduled& t : idleTasks_) {
    // Tasks that do not wake the program are left out; they wait for a pass that happens anyway.
    if (t.running || !t.task.wakes || (t.task.asleep && t.task.asleep())) continue;
    const uint32_t interval = IntervalOf(t.since, t.task.due);
    const uint32_t elapsed = ElapsedTicks(t.since, now);
    const uint32_t left = elapsed >= interval ? 0 : interval - elapsed;
    if (!next || left < *next) next = left;
  }
  return next;
}

std::optional<uint32_t> TProgramEvents::NextIdleDue() const {
  const uint32_t now = TickCount();
  std::optional<uint32_t> left = TicksUntilNextIdleTask(now);
  if (!left) return std::nullopt;
  return TicksAfter(now, *left);
}

void TProgramEvents::AddStreamTypes(std::function<void()> registrar) {
  streamTypes_.push_back(std::move(registrar));
}

void TProgramEvents::RegisterStreamTypes() const {
  for (const auto& r : streamTypes_) r();
}

void TProgramEvents::AddShutdownWriter(TShutdownWriter writer) {
  writers_.push_back(std::move(writer));
}

void TProgramEvents::RunShutdownWriters(bool beforeRun) const {
  // Pointers are sorted instead of the writers themselves, so the list keeps its order; no writer
  // may be added while this runs.
  std::vector<const TShutdownWriter*> ordered;
  for (const TShutdownWriter& w : writers_) ordered.push_back(&w);
  std::stable_sort(
      ordered.begin(), ordered.end(),
      [](const TShutdownWriter* a, const TShutdownWriter* b) { return a->step < b->step; });
  for (const TShutdownWriter* p : ordered) {
    const TShutdownWriter& w = *p;
    if (beforeRun && !w.beforeRuns) continue;
    // Asked just before the writer's turn, so the answer reflects what earlier writers did; a
    // writer without this function counts as wanted.
    if (w.wanted && !w.wanted()) continue;
    if (w.write) w.write();
  }
}

TProgramEvents& Events() {
  return Context().Events();
}

}  // namespace quill
