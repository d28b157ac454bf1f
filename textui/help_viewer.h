#pragma once
// The help viewer: THelpWindow holds a THelpViewer that shows one topic of the help file.
// Tab and Shift-Tab move between its cross-references, Enter (or a double click) follows one,
// Alt-F1 goes back to the topic shown before, Esc closes the window. A context without a
// topic shows a short "no help" topic that leads to the index.
#include <cstdint>
#include <string>
#include <vector>

#include "textui/help_file.h"
#include "textui/scroller.h"
#include "textui/window.h"

namespace quill {

// Sent by the status line's Alt-F1 key to go back one topic.
inline constexpr uint16_t cmHelpPreviousTopic = 1250;
// Help contexts of the help window itself and of help on help.
inline constexpr uint16_t kHelpWindowContext = 601;
inline constexpr uint16_t kHelpOnHelpContext = 602;

class THelpViewer : public TScroller {
 public:
  THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
              const THelpFile* file, uint16_t context);

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;

  // Shows the topic of context; the topic shown so far goes onto the back list.
  void SwitchToTopic(uint16_t context);
  // Goes back one topic; false when there is none.
  bool PreviousTopic();
  uint16_t Context() const { return context_; }
  const THelpTopic& Topic() const { return topic_; }
  int Selected() const { return selected_; }
  void SelectRef(int index);

  // Topics left behind (newest last), kept across help windows so that the program can
  // reopen the previous one.
  static std::vector<uint16_t> backList;

 private:
  void ShowTopic(uint16_t context, int selected, TPoint delta);
  int RefAt(TPoint local) const;
  void MakeRefVisible();

  const THelpFile* file_;
  uint16_t context_ = 0;
  THelpTopic topic_;
  int selected_ = -1;
};

class THelpWindow : public TWindow {
 public:
  THelpWindow(const THelpFile* file, uint16_t context);
  THelpWindow(const TRect& bounds, const THelpFile* file, uint16_t context);

  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  // Zooms to the desktop's area even when it runs in front of everything, so that the menu
  // bar and the status line stay in sight.
  void Zoom() override;
  void SizeLimits(TPoint& min, TPoint& max) override;

  THelpViewer* viewer = nullptr;
  // The help file windows read from a stream use.
  static const THelpFile* streamFile;
};

// The topic shown for a context the file does not have.
THelpTopic MissingHelpTopic(const THelpFile* file);

}  // namespace quill
