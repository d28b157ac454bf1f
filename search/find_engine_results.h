#pragma once
// The view's part of a find in all open texts: every matching line of one text goes into
// the shared result list, which the program's find-in-all-files command owns.
#include <string>
#include <vector>

namespace quill {

class TFindResultSink {
 public:
  virtual ~TFindResultSink() = default;
  // Set while the first text has still to ask for the search settings.
  virtual bool DialogPending() const = 0;
  virtual void ClearDialogPending() = 0;
  // The list wants no more entries (memory short or a stop was asked for).
  virtual bool Stopped() const = 0;
  // Takes one entry "<file>(<line>): <text>"; an entry for a line already listed is dropped.
  virtual void Add(const std::string& entry) = 0;
  // Takes a batch of entries, first to last.
  virtual void AddAll(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) Add(e);
  }
  // True when the user asked to stop (Ctrl-Break).
  virtual bool BreakHit() const { return false; }
};

}  // namespace quill
