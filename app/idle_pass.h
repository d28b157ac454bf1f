#pragma once
// The program's own idle work beside the idle tasks of the subsystems: the autosave and the
// screen saver (TEditorApp::Idle and GetEvent run them; idle_pass.cc holds the pass).
#include "app/autosave.h"
#include "app/screen_saver.h"

namespace quill {

struct TProgramIdle {
  TAutosave autosave;
  TScreenSaver saver;
};

// Waits (at most kMaxSoundWaitMs) until no sound event sounds any more.
inline constexpr int kMaxSoundWaitMs = 5000;
void WaitForSoundEnd();

// Milliseconds that surely cover the given number of ticks from now (the wait never ends
// before the tick count got there).
int MsForTicks(uint32_t ticks);

}  // namespace quill
