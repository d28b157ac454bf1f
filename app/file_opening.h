#pragma once
// Opening text windows: for one name, for every match of a mask, and for the file masks of the
// command line; the bounds of a new window; the acceptance test of a new window.
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "common/loading_state.h"
#include "textui/geometry.h"

namespace quill {

class TWindow;

// The free conventional memory is below the reserve that text operations keep.
bool LowMemory();

// The rectangle for a new text window: one column right and one line below the front text
// window, keeping its bottom-right corner; the whole desktop when that does not fit or is
// smaller than MinWinSize, or when no text window is open.
TRect NewWindowBounds();

// A new window is accepted only when memory is not low and it is valid; otherwise it is
// destroyed (and, on low memory, the out-of-memory report runs). Accepted windows are
// inserted into the desktop with their icon.
TWindow* InsertValidWindow(TWindow* w);

// Inserts the window's icon (created when it has none) behind the window on the desktop.
void InsertIcon(TWindow* w);

// One text window for a file at NewWindowBounds; nullptr when none could be opened.
TWindow* OpenFileWindow(const std::string& name);
// A window for every file that matches the mask (a mask without wildcards and without match
// opens a new text of that name).
void OpenMatchingFiles(const std::string& mask);

// The masks of the command line, with the leading-dot rule and the default extension ("" when
// none is set). Reports masks without matches unless "-N" is given; stops after the current
// mask on Ctrl-Break.
void OpenCommandLineFiles(const TArgs& args, std::string_view defaultExtension);

// Looks at waiting input for Ctrl-Break while a long operation runs; other input is kept.
void PollForBreak();

}  // namespace quill
