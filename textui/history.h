#pragma once
// THistory is the small arrow beside an input line: clicking it (or Down in the input line)
// opens a THistoryWindow with the earlier entries of its history list; the chosen entry goes
// into the input line. The input line's text is recorded when it loses the focus and when
// its dialog closes with anything but cmCancel.
#include <string>

#include "textui/history_store.h"
#include "textui/list_viewer.h"
#include "textui/window.h"

namespace quill {

class TInputLine;

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  // Opens the list (modal); true when an entry was taken.
  bool OpenList();

  TInputLine* link;
  uint8_t historyId;
};

class THistoryViewer : public TListViewer {
 public:
  THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                 uint8_t historyId);

  const TPalette* GetPalette() const override;
  std::string GetText(int item, int maxLen) const override;
  void HandleEvent(TEvent& event) override;
  // The longest entry (for the horizontal scroll range).
  int HistoryWidth() const;

  uint8_t historyId;
};

class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, uint8_t historyId);

  const TPalette* GetPalette() const override;
  std::string GetSelection() const;

  THistoryViewer* viewer = nullptr;
};

}  // namespace quill
