// Single-step mode: the step display on the status line and the tracing keys.
#include <algorithm>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/key_name.h"
#include "macros/macro_engine.h"
#include "textui/event.h"
#include "textui/msg_box.h"
#include "textui/view.h"

namespace quill {
namespace {

// The name of a traced step; a special key recorded with Shift held shows it.
std::string StepName(const TMacroStep& step) {
  std::string name = KeyName(step.Key);
  if ((step.Shift & 0x03) && name.rfind("Shift-", 0) != 0 && !name.empty() && name.back() == ' ')
    name = "Shift-" + name;
  return name;
}

uint16_t KeyCommand(TKeyCode key) {
  switch (key) {
    case kbF4: return cmTraceStep;
    case kbShiftF4: return cmTracePause;
    case kbIns: return cmTraceInsert;
    case kbDel: return cmTraceDelete;
    case kbF1: return cmHelp;
    case kbAltF1: return cmPreviousHelpTopic;
    case kbShiftF1: return cmHelpIndex;
    default: return 0;
  }
}

}  // namespace

void TMacroEngine::EnableTraceCommands(bool enable) {
  bool changed = false;
  for (uint16_t c = cmTraceInsert; c <= cmTraceStep; ++c) {
    if (TView::CommandEnabled(c) == enable) continue;
    changed = true;
    if (enable)
      TView::EnableCommand(c);
    else
      TView::DisableCommand(c);
  }
  if (changed) host_.CommandSetChanged();
}

void TMacroEngine::ShowStep() {
  if (!MacroPlaying || !MacroSingleStep || !current_) return;
  if (MacroPaused) {
    host_.SetStatusContext(hcPlaybackPaused);
    traceShown_.clear();
    return;
  }
  const int n = current_->StepCount();
  if (n == 0) return;
  StepPointer = std::clamp(StepPointer, 1, n);
  // Set every time: another operation may have used the status line's parameters meanwhile.
  traceShown_ = std::to_string(StepPointer) + ": " + StepName(current_->Step(StepPointer));
  host_.SetTraceText(traceShown_);
  host_.SetStatusContext(hcMacroTrace);
}

void TMacroEngine::HandleTraceEvent(TEvent& event) {
  if (MacroInTraceCommand) return;
  uint16_t command = 0;
  if (event.what == evKeyDown)
    command = KeyCommand(event.keyDown.keyCode);
  else if (event.what == evCommand)
    command = event.message.command;
  if (command == cmTracePause) {
    event.what = evNothing;
    MacroPaused = !MacroPaused;
    ShowStep();
    return;
  }
  // While paused, or while a dialog the macro may not run in is open, the user works.
  if (MacroPaused || !ModalAllowed(current_)) {
    ShowStep();
    return;
  }
  const bool up = event.what == evKeyDown && event.keyDown.keyCode == kbUp;
  const bool down = event.what == evKeyDown && event.keyDown.keyCode == kbDown;
  if (up || down) {
    event.what = evNothing;
    StepPointer = std::clamp(StepPointer + (up ? -1 : 1), 1, std::max(1, current_->StepCount()));
    ShowStep();
    return;
  }
  switch (command) {
    case cmTraceStep:
      event.what = evNothing;
      // A recorded Ins, Del or F4 must reach its target, not the status line.
      EnableTraceCommands(false);
      MacroStepWanted = true;
      return;
    case cmTraceInsert:
      event.what = evNothing;
      TraceInsert();
      break;
    case cmTraceDelete:
      event.what = evNothing;
      TraceDelete();
      break;
    case cmTraceEnd:
      event.what = evNothing;
      EndRun(true);
      return;
    case cmHelp:
    case cmPreviousHelpTopic:
    case cmHelpIndex:
      event.what = evNothing;
      TraceHelp(command);
      break;
    default: break;
  }
  ShowStep();
}

void TMacroEngine::TraceCommand(uint16_t command) {
  if (!MacroSingleStep || !MacroPlaying) return;
  TEvent e = TEvent::Command(command);
  HandleTraceEvent(e);
}

void TMacroEngine::TraceInsert() {
  MacroInTraceCommand = true;
  EnableTraceCommands(false);
  const TQueriedKey key = OwnQuery("Bitte die einzuf\x81gende Tastenkombination eingeben!", true);
  MacroInTraceCommand = false;
  EnableTraceCommands(true);
  if (!current_ || !MacroPlaying) return;
  if (current_->StepCount() >= kMaxMacroSteps) {
    OwnMessage("Makro zu lang!", mfError | mfOKButton);
    return;
  }
  if (!current_->InsertStep(StepPointer, {key.code, key.shift})) host_.OutOfMemory();
}

void TMacroEngine::TraceDelete() {
  if (!current_) return;
  current_->DeleteStep(StepPointer);
  // A macro traced down to no step has nothing left to play.
  if (current_->StepCount() == 0) {
    EndRun(true);
    return;
  }
  if (StepPointer > current_->StepCount()) StepPointer = current_->StepCount();
}

void TMacroEngine::TraceHelp(uint16_t command) {
  const bool paused = MacroPaused;
  MacroPaused = MacroInTraceCommand = true;
  host_.Help(command);
  MacroInTraceCommand = false;
  MacroPaused = paused;
}

}  // namespace quill
