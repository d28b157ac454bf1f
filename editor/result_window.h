#pragma once
// The result window: a list of places in texts (a TSearchResultList) shown at the bottom of
// the desktop. Choosing an entry brings the window of its text to the front (opening the file
// when no window shows it) and puts the cursor on its line and column. The find in all open
// texts and the message evaluation both show their results in it; docs/RESULT_WINDOW.md
// describes the interface.
#include <memory>
#include <string>
#include <string_view>

#include "editor/result_list.h"
#include "textui/list_viewer.h"
#include "textui/window.h"

namespace quill {

class TTextWindow;

// Whether showing an entry also makes its text window the active one.
enum class TResultActivate : uint8_t { No, Yes };

// The list inside the result window. It owns its list and follows the changes of the texts
// it names (cmTextChanged), so its entries keep pointing at their lines.
class TSearchResultViewer : public TListViewer {
 public:
  TSearchResultViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                      TSearchResultList* list);
  ~TSearchResultViewer() override;

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  std::string GetText(int item, int maxLen) const override;
  // A double click: shows the entry.
  void SelectItem(int item) override;

  // Shows entry index: its text window goes directly behind the result window (or to the
  // front, with activate) and its cursor to the entry's line (and column when it has one).
  // False when no window could be found or opened for its file.
  bool ShowEntry(int index, TResultActivate activate);

  TSearchResultList* List() const { return list_.get(); }
  // Takes list over (the old one is freed) and shows it from its first entry.
  void SetList(TSearchResultList* list);
  // The range and the scroll bars after the list changed.
  void ListChanged();

 private:
  std::unique_ptr<TSearchResultList> list_;
  mutable std::string currentDir_;
};

class TSearchResultWindow : public TWindow {
 public:
  TSearchResultWindow(const TRect& bounds, std::string_view title, TSearchResultList* list);
  // For the stream loader: no sub-views beside the frame.
  explicit TSearchResultWindow(const TRect& bounds);

  void HandleEvent(TEvent& event) override;
  const TPalette* GetPalette() const override;

  TSearchResultViewer* Viewer = nullptr;
  TScrollBar* HScrollBar = nullptr;
  TScrollBar* VScrollBar = nullptr;
};

// The bounds of a result window on the desktop: its full width, the lowest seven rows.
TRect ResultWindowBounds();

// Opens a result window with title over list (taking the list over) in front of the
// desktop. nullptr when it could not be created (the list is then freed and the program's
// out-of-memory report has run).
TSearchResultWindow* OpenResultWindow(std::string_view title, TSearchResultList* list);

// The text window of the desktop (front to back) that shows fileName, or nullptr.
TTextWindow* FindTextWindowOf(std::string_view fileName);

// Stream types 1027 (window), 1028 (viewer) and 1026 (list).
inline constexpr uint16_t kSearchResultWindowStreamType = 1027;
inline constexpr uint16_t kSearchResultViewerStreamType = 1028;
void RegisterResultWindowStreamTypes();

}  // namespace quill
