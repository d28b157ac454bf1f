#pragma once
// Start-up of the editor: the command families of the text view, the stream types, the
// text-window kind the program creates windows through, the closed-window store and the
// store host that turns store changes into broadcasts.
namespace quill {

class TTextWindow;

// Idempotent; the program calls it once before it opens windows.
void InstallEditor();

// Inserts a window and its (hidden) icon into the desktop and selects the window.
void InsertTextWindow(TTextWindow* window);

}  // namespace quill
