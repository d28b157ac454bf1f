#include "common/program_events.h"

#include <algorithm>

#include "common/program_context.h"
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

int TProgramEvents::AddIdleTask(TIdleTask task) {
  idleTasks_.emplace_back(++lastId_, std::move(task));
  return lastId_;
}

void TProgramEvents::RemoveIdleTask(int id) {
  std::erase_if(idleTasks_, [id = id](const auto& t) { return t.first == id; });
}

void TProgramEvents::RunIdleTasks(uint32_t now) {
  // The due tasks by their times; each is looked up again before it runs, since an earlier
  // one may have removed it.
  std::vector<std::pair<uint32_t, int>> due;
  for (const auto& [id, task] : idleTasks_)
    if (static_cast<int32_t>(now - task.due) >= 0) due.emplace_back(task.due, id);
  std::stable_sort(due.begin(), due.end(), [now](const auto& a, const auto& b) {
    return static_cast<int32_t>(a.first - now) < static_cast<int32_t>(b.first - now);
  });
  for (const auto& entry : due) {
    // A named copy: lambdas may not capture structured bindings before C++20 in every compiler.
    const int id = entry.second;
    auto it = std::find_if(idleTasks_.begin(), idleTasks_.end(),
                           [id = id](const auto& t) { return t.first == id; });
    if (it == idleTasks_.end()) continue;
    auto run = it->second.run;
    std::optional<uint32_t> next = run ? run(now) : std::nullopt;
    it = std::find_if(idleTasks_.begin(), idleTasks_.end(),
                      [id = id](const auto& t) { return t.first == id; });
    if (it == idleTasks_.end()) continue;
    if (next)
      it->second.due = *next;
    else
      idleTasks_.erase(it);
  }
}

std::optional<uint32_t> TProgramEvents::NextIdleDue() const {
  std::optional<uint32_t> next;
  for (const auto& [id, task] : idleTasks_)
    if (!next || static_cast<int32_t>(task.due - *next) < 0) next = task.due;
  return next;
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
  for (const TShutdownWriter& w : writers_) {
    if (beforeRun && !w.beforeRuns) continue;
    if (w.wanted && !w.wanted()) continue;
    if (w.write) w.write();
  }
}

TProgramEvents& Events() {
  return Context().Events();
}

}  // namespace quill
