#pragma once
// Autosave: every N minutes of the settings ("Alle N Minuten sichern") the modified texts are
// saved, with ".BA$" instead of ".BAK" as the backup name, after a question when
// "Nachfragen beim Sichern" is on. The interval counts from the start and from the last save
// (or question), also across midnight.
#include <cstdint>
#include <optional>

namespace quill {

struct TOptions;

class TAutosave {
 public:
  // The start of the first interval (the end of start-up).
  void Start(uint32_t now) { stamp_ = now; }
  uint32_t Stamp() const { return stamp_; }
  // The ticks until the save is due (0: due now); nullopt while autosave is off.
  std::optional<uint32_t> TicksUntilDue(uint32_t now, const TOptions& options) const;
  // The idle step: when the interval has passed, asks (if wanted) and saves every modified
  // text, then starts the next interval.
  void Step(uint32_t now, const TOptions& options);

 private:
  uint32_t stamp_ = 0;
};

}  // namespace quill
