// The event source of the program with the recorder and the player in it.
#include "common/commands.h"
#include "common/key_name.h"
#include "macros/macro_engine.h"
#include "textui/event.h"
#include "textui/msg_box.h"

namespace quill {

void TMacroEngine::GetEvent(TEvent& event) {
  if (!Source(event)) host_.ReadEvent(event);
  if (event.what != evNothing) Filter(event);
}

bool TMacroEngine::Source(TEvent& event) {
  PlaybackShiftValid = false;
  pending_ = host_.EventPending();
  hooked_ = MacroHookOn;
  fed_ = false;
  if (!hooked_) return false;
  // A run whose steps are used up (the last one was fed, or a jump led beyond the end) ends
  // or repeats only now, after the last step was carried out: a jump whose digits are the
  // last steps of the macro still jumps.
  if (MacroPlaying && current_ && StepPointer > current_->StepCount()) {
    if (jumpedBeyond_)
      EndRun(false);
    else
      EndOrRepeat();
  }
  // Ctrl-Break also ends a run that waits (for a dialog to close, for the next single step);
  // a paused trace lets the user work until it resumes.
  if (MacroPlaying && !(MacroSingleStep && MacroPaused) && host_.BreakHit()) EndRun(true);
  fed_ = !pending_ && FeedStep(event);
  // The event now read does not come from the player: the tracing commands work again, and
  // the step display shows the step that comes next.
  if (!fed_ && !pending_) {
    EnableTraceCommands(true);
    if (MacroSingleStep && MacroPlaying) ShowStep();
  }
  return fed_;
}

void TMacroEngine::Filter(TEvent& event) {
  if (!hooked_ || event.what == evNothing) return;
  hooked_ = false;  // one filter pass per event taken
  const bool fed = fed_, pending = pending_;
  if (!fed && HandleControlEvent(event)) return;
  if (MacroRecording && event.what == evKeyDown && !fed && !pending && ModalAllowed(current_))
    AppendStep(event);
  // Macros do not call macros, and the key that completes a half-typed two-key editor
  // command belongs to that command.
  if (!MacroRecording && !MacroPlaying && event.what == evKeyDown && !fed && !host_.PrefixPending())
    CallMacro(event);
  if (!fed && !pending && MacroSingleStep && MacroPlaying) HandleTraceEvent(event);
}

bool TMacroEngine::ModalAllowed(const TMacro* m) {
  switch (host_.Modal()) {
    case TModalKind::Application:
    case TModalKind::Menu: return true;
    case TModalKind::Dialog: return m && m->InDialogs;
    case TModalKind::Other: return false;
  }
  return false;
}

bool TMacroEngine::FeedStep(TEvent& event) {
  if (!MacroPlaying || !current_ || MacroPaused || !ModalAllowed(current_)) return false;
  if (MacroSingleStep && !MacroStepWanted) return false;
  if (StepPointer < 1 || StepPointer > current_->StepCount()) return false;
  MacroStepWanted = false;
  host_.RunIdle();
  host_.PollInput();
  if (!MacroPlaying || !current_ || StepPointer > current_->StepCount()) return false;
  const TMacroStep& step = current_->Step(StepPointer);
  event = TEvent::Key(step.Key, step.Shift);
  PlaybackShift = step.Shift;
  PlaybackShiftValid = true;
  // The step already built is still delivered: Ctrl-Break ends the run after it.
  if (host_.BreakHit()) EndRun(true);
  ++StepPointer;
  return true;
}

bool TMacroEngine::HandleControlEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    const TKeyCode key = event.keyDown.keyCode;
    if (key == kbF4 && !(MacroSingleStep && MacroPlaying)) {
      event.what = evNothing;
      if (!MacroPlaying) StartRecording();
      return true;
    }
    if (key == kbCtrlF4 && MacroRecording) {
      event.what = evNothing;
      StopRecording();
      return true;
    }
    // The stop key of the player (a run that waits reads the keyboard).
    if (key == kbCtrlF12 && MacroPlaying) {
      event.what = evNothing;
      StopPlayer();
      return true;
    }
    return false;
  }
  if (event.what != evCommand) return false;
  switch (event.message.command) {
    case cmRecordMacro:
      event.what = evNothing;
      if (!MacroSingleStep && !MacroPlaying) StartRecording();
      return true;
    case cmStopRecording:
      event.what = evNothing;
      StopRecording();
      return true;
    case cmMacroStepMode:
      event.what = evNothing;
      ToggleStepMode();
      return true;
    default: return false;
  }
}

void TMacroEngine::AppendStep(const TEvent& event) {
  if (!current_) return;
  const char* failure = nullptr;
  if (current_->StepCount() >= kMaxMacroSteps)
    failure = "Makro zu lang!";
  else if (!current_->AppendStep(
               {event.keyDown.keyCode, static_cast<uint8_t>(event.keyDown.controlKeyState & 0xFF)}))
    failure = "Zu wenig Speicher f\x81r weitere Makroaufnahme.";
  if (failure) EndRecording(failure);
}

bool TMacroEngine::CallMacro(TEvent& event) {
  int index = list_->Find(event.keyDown.keyCode, 0);
  if (index < 0 || !ModalAllowed(list_->MacroAt(index))) return false;
  if (list_->MacroAt(index)->SecondKey != 0) {
    TEvent second;
    host_.WaitEvent(second);
    int pair = -1;
    if (second.what == evKeyDown)
      pair = list_->FindExact(event.keyDown.keyCode, MacroKeyUpper(second.keyDown.keyCode));
    if (pair < 0 || !ModalAllowed(list_->MacroAt(pair))) {
      host_.PutBack(second);
      return false;
    }
    index = pair;
  }
  event.what = evNothing;
  StartRun(index, 1);
  return true;
}

uint16_t TMacroEngine::OwnMessage(std::string_view text, uint16_t flags) {
  const bool hook = MacroHookOn;
  MacroHookOn = false;
  const uint16_t result = host_.Message(text, flags);
  MacroHookOn = hook;
  return result;
}

TQueriedKey TMacroEngine::OwnQuery(std::string_view prompt, bool keepCase) {
  const bool hook = MacroHookOn;
  MacroHookOn = false;
  TQueriedKey key = host_.QueryKey(prompt, keepCase);
  MacroHookOn = hook;
  return key;
}

uint16_t TMacroEngine::OwnDialog(TDialog* dialog) {
  const bool hook = MacroHookOn;
  MacroHookOn = false;
  const uint16_t result = host_.ExecDialog(dialog);
  MacroHookOn = hook;
  return result;
}

}  // namespace quill
