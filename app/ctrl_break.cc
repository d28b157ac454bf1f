/*
 * Routes a Ctrl-Break to a request flag or, once armed, to a prompt whose Enter answer runs the
 * replaceable exit function, or ends the process when none is set.
 */
#include "app/ctrl_break.h"

#include "app/bottom_line_prompt.h"
#include "app/process_exit.h"

namespace quill {

bool BreakArmed = false;
bool BreakRequest = false;

namespace {

std::function<void()>& BreakExit() {
  static std::function<void()> fn;
  return fn;
}

}  // namespace

void SetBreakExit(std::function<void()> exitFn) {
  BreakExit() = std::move(exitFn);
}

void HandleCtrlBreak() {
  static bool running = false;
  if (running) return;
  if (!BreakArmed) {
    BreakRequest = true;
    return;
  }
  // Blocks a second prompt while this one waits; cleared before the exit function, which may
  // return.
  running = true;
  TPromptAnswer a = BottomLinePrompt("Break ausgel\x94st!", "~Enter~ Ende   ~ESC~ Wiederaufnahme");
  running = false;
  if (a != TPromptAnswer::Enter) return;
  if (BreakExit()) {
    BreakExit()();
    return;
  }
  ExitImmediately(1);
}

}  // namespace quill
