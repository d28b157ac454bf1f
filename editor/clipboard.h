#pragma once
// The clipboard: a hidden text window (IsClipboard) titled "Zwischenablage" whose text
// collects everything copied or cut; only the part received last is marked, and whatever is
// marked there is what the next paste inserts. Closing the window only hides it.
#include <memory>

namespace quill {

class TTextStore;
class TTextView;
class TTextWindow;

// The clipboard window on the desktop (visible or hidden), null when there is none.
TTextWindow* ClipboardWindow();
TTextView* ClipboardView();

// Appends the lines of `lines` to the clipboard text (replacing a single empty line) and
// marks them. False, with the out-of-memory report, when the clipboard could not take them;
// the clipboard text is then as it was.
bool ClipPut(TTextView& clipboard, TTextStore& lines);
// A copy of the clipboard's marked block, null while none is shown.
std::unique_ptr<TTextStore> ClipGet(TTextView& clipboard);
// Empties the clipboard text.
void ClipClear(TTextView& clipboard);
// Saves the clipboard text under a name asked for; its name stays "Zwischenablage".
void ClipSave(TTextView& clipboard);

// The commands of a text view toward the clipboard (Ctrl-Ins, Shift-Del, Shift-Ins).
void CopyToClipboard(TTextView& v);
void CutToClipboard(TTextView& v);
void PasteFromClipboard(TTextView& v);

// The menu's "Zwischenablage zeigen" and "Zwischenablage leeren".
void ShowClipboard();
void ClearClipboard();
// Command enabling: paste while the clipboard's block is shown; clear while it holds text or
// its cursor is beyond column 1.
bool ClipboardCanPaste();
bool ClipboardCanClear();

// The clipboard view's own events (save, close question, revert, cmClipPut/cmClipGet,
// cmClear); true when the event was handled. The view calls it first.
bool ClipboardEvent(TTextView& clipboard, struct TEvent& event);

}  // namespace quill
