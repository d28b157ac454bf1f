#pragma once
// The colour dialog: a list of groups, the items of the chosen group (each naming an index
// of the application palette), selectors for the foreground and background colour, and a
// sample text in the resulting attribute. It works on a copy of the palette; the caller takes
// Palette() back after OK.
#include <cstdint>
#include <string>
#include <vector>

#include "textui/dialog.h"
#include "textui/list_viewer.h"

namespace quill {

inline constexpr uint16_t cmColorForegroundChanged = 71, cmColorBackgroundChanged = 72,
                          cmNewColorItem = 74, cmNewColorIndex = 75;

struct TColorItem {
  std::string name;
  uint8_t index;  // 1-based index into the application palette
};

struct TColorGroup {
  std::string name;
  std::vector<TColorItem> items;
};

class TColorSelector : public TView {
 public:
  enum class Kind : uint8_t { Foreground, Background };
  TColorSelector(const TRect& bounds, Kind kind);

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetColor(uint8_t c);

  Kind kind;
  uint8_t color = 0;

 private:
  void Changed();
};

class TColorDisplay : public TView {
 public:
  TColorDisplay(const TRect& bounds, std::string text);
  void Draw() override;
  void SetAttr(uint8_t a);

  std::string text;
  uint8_t attr = 0x07;
};

class TColorGroupList : public TListViewer {
 public:
  TColorGroupList(const TRect& bounds, TScrollBar* vScrollBar,
                  const std::vector<TColorGroup>* groups);
  std::string GetText(int item, int maxLen) const override;
  void FocusItem(int item) override;

 private:
  const std::vector<TColorGroup>* groups_;
};

class TColorItemList : public TListViewer {
 public:
  TColorItemList(const TRect& bounds, TScrollBar* vScrollBar);
  std::string GetText(int item, int maxLen) const override;
  void FocusItem(int item) override;
  void SetGroup(const TColorGroup* group);
  const TColorGroup* Group() const { return group_; }

 private:
  const TColorGroup* group_ = nullptr;
};

class TColorDialog : public TDialog {
 public:
  TColorDialog(std::string palette, std::vector<TColorGroup> groups);

  void HandleEvent(TEvent& event) override;
  const std::string& Palette() const { return pal_; }
  // The palette index being edited (0 when there is none).
  uint8_t CurrentIndex() const { return index_; }

  TColorGroupList* groupList = nullptr;
  TColorItemList* itemList = nullptr;
  TColorSelector* foreground = nullptr;
  TColorSelector* background = nullptr;
  TColorDisplay* display = nullptr;

 private:
  void SelectIndex(uint8_t index);
  uint8_t AttrOf(uint8_t index) const;

  std::string pal_;
  std::vector<TColorGroup> groups_;
  uint8_t index_ = 0;
};

}  // namespace quill
