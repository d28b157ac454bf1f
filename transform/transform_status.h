#pragma once
// The status-line message of a transformation that loops over lines: the hint text of its
// context followed by two blanks (cmLoadBegin), the spinner turned at once and then every 25
// lines (at most once a clock tick), cmLoadEnd when the object goes.
#include <cstdint>
#include <string>

#include "common/help_contexts.h"

namespace quill {

class TBusyMessage {
 public:
  explicit TBusyMessage(THelpContext context);
  ~TBusyMessage();
  TBusyMessage(const TBusyMessage&) = delete;
  TBusyMessage& operator=(const TBusyMessage&) = delete;

  // One line or pass done.
  void Step();
  // Ends the message now (before a message box, say); the destructor then does nothing.
  void End();

 private:
  std::string text_;
  uint32_t steps_ = 0;
  uint32_t lastTick_ = 0;
  bool active_ = true;
};

}  // namespace quill
