#pragma once
// The TStatusLine is the bottom line: the status keys of the definition that covers the help
// context of the view in front, then "│" and the hint text for that context. A key of an item
// sends its command from anywhere (even in a modal dialog); so does a click on the item.
#include <string>
#include <string_view>
#include <vector>

#include "textui/view.h"

namespace quill {

struct TStatusItem {
  std::string text;  // ~hot~ part highlighted; empty: an invisible key binding
  TKeyCode keyCode = 0;
  uint16_t command = 0;
};

// The items shown while the help context lies in min..max (inclusive).
struct TStatusDef {
  uint16_t min = 0;
  uint16_t max = 0xFFFF;
  std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  const TPalette* GetPalette() const override;
  // The hint for a help context (the program overrides it; none by default).
  virtual std::string Hint(uint16_t aHelpCtx);
  // Re-reads the help context of the view in front; redraws when it changed.
  virtual void Update();
  // The context whose definition and hint are shown (the program may override it).
  virtual uint16_t CurrentContext();
  // The definition for a context, or nullptr.
  const TStatusDef* FindDef(uint16_t aHelpCtx) const;

  std::vector<TStatusDef> defs;
  const std::vector<TStatusItem>* items = nullptr;
  static const char* hintSeparator;

 protected:
  // Draws the items (selected highlighted) and the hint.
  void DrawSelect(const TStatusItem* selected);
  const TStatusItem* ItemMouseIsIn(TPoint mouse) const;
  void FindItems();
};

}  // namespace quill
