/*
 * Sends the begin, progress and end commands by calling the status line's handler directly, tied
 * to one object's lifetime.
 */
#include "transform/transform_status.h"

#include "common/commands.h"
#include "common/hints.h"
#include "platform/clock.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {
namespace {

constexpr uint32_t kStepsPerTurn = 25;

void ToStatusLine(uint16_t command, const char* text) {
  // Without a status line the command is dropped and the transformation runs on silently.
  if (!TProgram::statusLine) return;
  TEvent e = TEvent::Command(command, const_cast<char*>(text));
  TProgram::statusLine->HandleEvent(e);
}

}  // namespace

TBusyMessage::TBusyMessage(THelpContext context)
    : text_(FormatLiteral(std::string(HintText(context)) + "  ")), lastTick_(TickCount()) {
  ToStatusLine(cmLoadBegin, text_.c_str());
  ToStatusLine(cmLoadProgress, nullptr);
}

TBusyMessage::~TBusyMessage() {
  End();
}

void TBusyMessage::Step() {
  // Steps count only while active; calls 25, 50, 75 get past here.
  if (!active_ || ++steps_ % kStepsPerTurn != 0) return;
  // The status line is drawn for each turn; more than one a tick nobody could see.
  const uint32_t now = TickCount();
  // A turn falling in the same tick is dropped, not postponed: the next chance comes 25 steps
  // later.
  if (now == lastTick_) return;
  lastTick_ = now;
  ToStatusLine(cmLoadProgress, nullptr);
}

void TBusyMessage::End() {
  if (!active_) return;
  active_ = false;
  ToStatusLine(cmLoadEnd, nullptr);
}

}  // namespace quill
