#pragma once
// The start-up sequence that the application's constructor runs: configuration files, the
// clipboard window, the command-line files, the cursor switches and the final state.
#include "app/command_line.h"

namespace quill {

class TEditorApp;

// Runs the steps after the views exist. On failure sets the application's start-up exit code.
void RunStartup(TEditorApp& app);

// The run-time units before the application exists: swap memory with its hooks to the
// program's messages and critical-error prompt.
void InitUnits();

// Opens the help file; when it cannot be opened, reports it and leaves context help off.
void OpenHelpFile(TEditorApp& app);

// Gives the front window the cursor position of "-Z"/"-S" (reports the bad ones).
void ApplyCursorSwitches(const TArgs& args);

// The palette index (apColor, apBlackWhite, apMonochrome) for a choice of "-C".
int PaletteIndexOf(TPaletteChoice choice);

}  // namespace quill
