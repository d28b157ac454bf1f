#pragma once
// TimeViews: the views that receive cmSecondTick about once a second (clock windows, the time
// in a clock's icon, the status line while it shows a temporary message). The views are not
// owned; each enters itself and leaves when it is destroyed. While at least one is entered an
// idle task sends the tick at every 18th tick count; with none, nothing wakes the program for
// it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

class TProgramEvents;
class TView;

class TTimeViews {
 public:
  TTimeViews() = default;
  ~TTimeViews();
  TTimeViews(const TTimeViews&) = delete;
  TTimeViews& operator=(const TTimeViews&) = delete;

  // Entering twice keeps one entry.
  void Enter(TView* view);
  void Leave(TView* view);
  bool Contains(const TView* view) const;
  size_t Count() const { return views_.size(); }
  // cmSecondTick (a broadcast without info) to each view, in the order they entered.
  void Broadcast();
  // The tick count of the next tick after now: the next multiple of 18.
  static uint32_t NextTickAfter(uint32_t now);

 private:
  std::vector<TView*> views_;
  TProgramEvents* events_ = nullptr;  // where the task was added
  int taskId_ = 0;
};

// The time views of the context in force.
TTimeViews& TimeViews();

}  // namespace quill
