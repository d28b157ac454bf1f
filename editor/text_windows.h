#pragma once
// The one place where the program meets the editor's text windows: creating one for a file,
// telling text windows (and the clipboard window) apart from other windows, and counting them.
#include <functional>
#include <string>

#include "textui/geometry.h"

namespace quill {

class TView;
class TWindow;

struct TTextWindowKind {
  // Creates a text window for a file (a missing file gives an empty new text); the window is
  // not inserted yet. Returns nullptr when it cannot be created.
  std::function<TWindow*(const TRect& bounds, const std::string& fileName)> create;
  // Creates the clipboard window ("Zwischenablage") with the given bounds.
  std::function<TWindow*(const TRect& bounds)> createClipboard;
  std::function<bool(const TView*)> isTextWindow;
  std::function<bool(const TView*)> isClipboard;
};

// The editor installs its window kind at start (InstallEditor); until then there are none.
void SetTextWindowKind(TTextWindowKind kind);
const TTextWindowKind& TextWindowKind();

// The text windows on the desktop, the clipboard window not counted.
int TextWindowCount();
// The lowest window number 1..9 that no window of the desktop uses, 0 when all are taken.
int FreeWindowNumber();

}  // namespace quill
