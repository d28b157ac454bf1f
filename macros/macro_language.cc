// The macro language: jumps that take their parameters from the keys that follow them, and
// the wait for a key (the wait of 1/5 second is the application's cmWait).
#include "common/commands.h"
#include "common/help_contexts.h"
#include "macros/macro_engine.h"
#include "textui/event.h"
#include "textui/msg_box.h"

namespace quill {
namespace {

constexpr uint16_t hcJumpCondition = 1117, hcJumpDirection = 1118, hcFirstDigit = 1114,
                   hcSecondDigit = 1115, hcWaitForKey = 1116;

bool Holds(char condition, int marker, int cursor) {
  switch (condition) {
    case '#': return marker != cursor;
    case '=': return marker == cursor;
    case '>': return marker > cursor;
    case '<': return marker < cursor;
    default: return false;
  }
}

}  // namespace

uint8_t TMacroEngine::ReadParameter(uint16_t hint, std::string_view accepted) {
  const bool wasPlaying = MacroPlaying;
  // The prompt is for the user who types the parameter or steps through it; a played one is
  // there at once.
  if (!wasPlaying || MacroSingleStep) host_.SetStatusContext(hint);
  for (;;) {
    TEvent e;
    host_.NextEvent(e);
    // A run that ended meanwhile (Ctrl-Break) leaves the command without its parameters.
    if (wasPlaying && !MacroPlaying) return 0;
    if (e.what != evKeyDown) {
      if (host_.InputEnded()) return 0;
      continue;
    }
    if (e.keyDown.keyCode == kbEsc) return 0;
    const uint8_t c = e.keyDown.charCode;
    if (c != 0 && accepted.find(static_cast<char>(c)) != std::string_view::npos) return c;
  }
}

void TMacroEngine::MacroJump(uint16_t command, const TJumpContext& context) {
  if (!MacroRecording && !MacroPlaying) return;
  const bool conditional = command == cmMacroJumpLine || command == cmMacroJumpColumn;
  MacroAwaitingParameter = true;
  uint8_t condition = 0, direction = 0, d1 = 0, d2 = 0;
  if (!conditional || (condition = ReadParameter(hcJumpCondition, "<>=#")) != 0)
    if ((direction = ReadParameter(hcJumpDirection, "+-")) != 0)
      if ((d1 = ReadParameter(hcFirstDigit, "0123456789")) != 0)
        d2 = ReadParameter(hcSecondDigit, "0123456789");
  MacroAwaitingParameter = false;
  host_.SetStatusContext(RunContext());
  if (MacroSingleStep) ShowStep();
  if (d2 == 0 || !MacroPlaying || !current_) return;  // recording: the keys are all it takes

  const int nn = (d1 - '0') * 10 + (d2 - '0');
  const int p = StepPointer;  // the step after the second digit
  int target = 0;
  if (direction == '-') {
    target = p - (nn + 1);
    if (target < 1) {
      OwnMessage("Sprungziel f\x81r Makroschleife nicht gefunden!", mfError | mfOKButton);
      return;
    }
    if (nn + 1 < 6) {
      OwnMessage(
          "Sprungziel muss mindestens 6 Schritte zur\x81"
          "ckliegen. (Endlosschleife)",
          mfError | mfOKButton);
      return;
    }
  } else {
    target = p + nn;
  }
  if (conditional) {
    if (!context.markerSet || context.fileName != context.markerFile) return;
    const bool lines = command == cmMacroJumpLine;
    if (!Holds(static_cast<char>(condition), lines ? context.markerLine : context.markerColumn,
               lines ? context.line : context.column))
      return;
  }
  StepPointer = target;
  jumpedBeyond_ = target > current_->StepCount();
}

void TMacroEngine::WaitForKey() {
  host_.SetStatusContext(hcWaitForKey);
  host_.WaitForKey();
  host_.SetStatusContext(RunContext());
}

}  // namespace quill
