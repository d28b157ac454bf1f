#pragma once
// The TDeskTop is the group that holds the windows, in front of a TBackground that fills it
// with a pattern. It cycles windows (cmNext/cmPrev) and tiles or cascades them.
#include "textui/group.h"

namespace quill {

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, char aPattern);
  void Draw() override;
  const TPalette* GetPalette() const override;
  char pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);

  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  // Arrange the visible tileable windows within r; false (nothing moved) when they do not
  // fit at their minimum size.
  bool Tile(const TRect& r);
  bool Cascade(const TRect& r);
  // Moves windows that stick out back inside the desktop (after a resize).
  void KeepWindowsInside();

  TBackground* background = nullptr;
  // Tile side by side first (true) or one above the other first (false).
  bool tileColumnsFirst = false;
  static char defaultBkgrnd;
};

}  // namespace quill
