#pragma once
// The program's status line: the keys of the status definition for the effective help context
// and its hint, or a temporary message with a turning progress character while a long
// operation runs (cmLoadBegin, cmLoadProgress, cmLoadEnd).
#include <cstdint>
#include <string>
#include <vector>

#include "common/help_contexts.h"
#include "common/status_context.h"
#include "textui/status_line.h"

namespace quill {

// The platform status definitions: the ranges the subsystems registered, then the program's
// table.
std::vector<TStatusDef> EditorStatusDefs();

class TEditorStatusLine : public TStatusLine {
 public:
  explicit TEditorStatusLine(const TRect& bounds);
  ~TEditorStatusLine() override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  std::string Hint(uint16_t aHelpCtx) override;
  void Update() override;
  uint16_t CurrentContext() override;

  static constexpr size_t kMaxMessage = 132;
  static constexpr uint32_t kBeginTicks = 30;
  static constexpr uint32_t kProgressTicks = 1000;

  bool MessageActive() const { return messageActive_; }
  bool MessageDimmed() const { return messageDimmed_; }
  const std::string& Message() const { return message_; }

 private:
  void BeginMessage(const char* format);
  void Progress();
  void EndMessage();
  // Ends an active message whose time has passed; true when it did.
  bool CheckExpiry();
  // The message ends after this many ticks.
  void StartTimer(uint32_t ticks);

  std::string message_;
  bool messageActive_ = false;
  bool messageDimmed_ = false;
  int spinner_ = 0;
  uint32_t messageStamp_ = 0;
  uint32_t messageTicks_ = 0;
  uint32_t registryVersion_ = 0;
};

}  // namespace quill
