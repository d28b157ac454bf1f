#pragma once
// Ctrl-Break. While BreakArmed is false it only sets BreakRequest (the opening of files looks
// at it after every mask); once armed it shows the bottom-line prompt: Esc continues, Enter
// ends the program at once with exit code 1, saving nothing.
#include <functional>

namespace quill {

extern bool BreakArmed;
extern bool BreakRequest;

// Called for every Ctrl-Break the input delivers (Ctrl+Pause, SIGINT, Ctrl-\ without an
// extended protocol). Does nothing while it is already running.
void HandleCtrlBreak();

// How the program ends at the prompt; the default restores the terminal and exits with 1.
// Tests replace it so that the process survives.
void SetBreakExit(std::function<void()> exitFn);

}  // namespace quill
