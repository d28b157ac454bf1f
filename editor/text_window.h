#pragma once
// A TTextWindow is the framed, numbered window of one text: it owns a TTextView, a vertical
// and a horizontal scroll bar and the position indicator, names its file relative to the
// current directory and carries a twin number when several windows show one text.
#include <functional>
#include <string>

#include "editor/window_icon.h"

namespace quill {

class TScrollBar;
class TTextIndicator;
class TTextView;

class TTextWindow : public TIconWindow {
 public:
  // Opens fileName; the window is valid when its text could be opened. A clipboard window
  // shows the clipboard text "Zwischenablage".
  TTextWindow(const TRect& bounds, const std::string& fileName, bool clipboard = false);
  // For the stream loader.
  explicit TTextWindow(const TRect& bounds, int aNumber);
  ~TTextWindow() override;

  void Close() override;
  std::string GetTitle(int maxSize) override;
  std::string IconTitle() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  const TPalette* GetPalette() const override;
  bool Valid(uint16_t command) override;
  // Rebuilds ShortTitle (and the icon's title) from the text's name and the twin number.
  void UpdateTitle();
  // Hides the clipboard window (it is never closed) and gives up its number.
  void HideClipboard();
  void ShowClipboard();

  TTextView* View = nullptr;
  TScrollBar* VScrollBar = nullptr;
  TScrollBar* HScrollBar = nullptr;
  TTextIndicator* Indicator = nullptr;
  std::string ShortTitle;
  bool IsClipboard = false;
  std::string FullName;
  uint8_t TwinNumber = 0;

  // Builds the sub-views and the title for fileName.
  void InitSubViews(const std::string& fileName);
  // The next twin number of the window's text (1 for the only window).
  void AssignTwinNumber();
  void AssignTwinNumberForRestore() {
    AssignTwinNumber();
    UpdateTitle();
  }
};

// The text windows on the desktop that show store (front to back).
std::vector<TTextWindow*> TextWindowsOf(const void* store);
// The window number 1..9 that no window (nor a visible icon) uses, 0 when all are taken.
int SmallestFreeWindowNumber();

}  // namespace quill
