#pragma once
// The closed-window store: a temporary file holding the most recently closed text window and
// its icon, so that "Schließen rückgängig" can bring the window back where it was.
#include <string>

namespace quill {

class TTextWindow;

// Creates the temporary file (once, at start); false when none could be made.
bool InitClosedWindowStore();
// Writes the window and then its icon, replacing what the file held; the file is emptied
// again when the write fails. False on failure.
bool WriteClosedWindow(TTextWindow& window);
// True while the file holds a window.
bool HasClosedWindow();
// Rebuilds the window (and its icon) from the file and empties it; the caller inserts both
// into the desktop. nullptr when the file holds none or the text cannot be opened again.
TTextWindow* ReadClosedWindow();
// Inserts a window read back with ReadClosedWindow into the desktop with its icon (behind it).
void InsertRestoredWindow(TTextWindow* window);
// "Schließen rückgängig": brings the last closed window back onto the desktop; false when
// there is none.
bool UndoCloseWindow();
// The file's name ("" before InitClosedWindowStore).
const std::string& ClosedWindowFileName();

}  // namespace quill
