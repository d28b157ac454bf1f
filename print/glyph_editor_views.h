#pragma once
// The character-cell views of the printer-character editor: the bitmap (two dot rows per cell
// with half blocks, or on a large screen one dot per cell row and two columns per dot), the
// character table, the line about the chosen character, the character-height diagram and the
// hint line.
#include <cstdint>
#include <functional>

#include "print/glyph_editor_model.h"
#include "textui/view.h"

namespace quill {

// Attributes of the editor's screen (PC colours: background << 4 | foreground).
namespace glyphcolor {
inline constexpr uint8_t kScreen = 0x87;  // light grey on dark grey
inline constexpr uint8_t kTitle = 0x8F;   // white on dark grey
inline constexpr uint8_t kHint = 0x8E;    // yellow on dark grey
inline constexpr uint8_t kDotSet = 0x0, kDotClear = 0xF, kDotClearAlt = 0x7;
inline constexpr uint8_t kCursorSet = 0x4, kCursorClear = 0xC;
inline constexpr uint8_t kTable = 0x70, kTableGlyph = 0x1E, kTableCurrent = 0x4F;
}  // namespace glyphcolor

// Rows of the bitmap (from 0) below which the reference lines "1".."4" run.
inline constexpr int kReferenceRows[4] = {14, 17, 35, 43};

class TGlyphBitmapView : public TView {
 public:
  // rowsPerCell 2: half blocks, one column per dot; 1: one row per dot, two columns per dot.
  // Column 0 holds the reference marks.
  TGlyphBitmapView(const TRect& bounds, TGlyphEditorModel& model, int rowsPerCell);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;

  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  void MoveCursor(int row, int column);
  int RowsPerCell() const { return rowsPerCell_; }
  // The dots a cell stands for (local coordinates): first row, column; false outside.
  bool DotAt(TPoint local, int& row, int& column) const;

  std::function<void()> onChange;  // after every edit

 private:
  uint8_t DotColor(int row, int column) const;
  void Changed();
  int VisibleRows() const { return size.y * rowsPerCell_; }

  TGlyphEditorModel& model_;
  int rowsPerCell_;
  int row_ = 0, column_ = 0;
  int top_ = 0;  // first dot row shown (when the screen is too low for all 50)
};

// All 256 characters, 32 to a row; the chosen one is the model's current character.
class TGlyphCharTable : public TView {
 public:
  TGlyphCharTable(const TRect& bounds, TGlyphEditorModel& model);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  std::function<void(uint8_t)> onSelect;

 private:
  void Choose(int code);
  TGlyphEditorModel& model_;
};

// "Zeichen: A Dezimal: 065 Hex: 41".
class TGlyphInfoLine : public TView {
 public:
  TGlyphInfoLine(const TRect& bounds, TGlyphEditorModel& model);
  void Draw() override;
  static std::string Text(uint8_t code);

 private:
  TGlyphEditorModel& model_;
};

// "Zeichenhöhe (12 CPI):" and the letters "Aq" between the reference lines 1 to 4.
class TGlyphHeightDiagram : public TView {
 public:
  explicit TGlyphHeightDiagram(const TRect& bounds);
  void Draw() override;
};

// The hint of the control that has the focus.
class TGlyphHintLine : public TView {
 public:
  explicit TGlyphHintLine(const TRect& bounds);
  void Draw() override;
  std::function<uint16_t()> context;
};

}  // namespace quill
