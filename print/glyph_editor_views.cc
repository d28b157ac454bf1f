/*
 * Draws the views of the printer-character editor and turns keys and mouse into calls on the
 * shared model. The bitmap view changes dots itself and then reports through onChange, while the
 * table only asks for another character through onSelect and relies on its owner to select it. The
 * info line reads the current code at each draw, and the hint line asks its context function. The
 * diagram is fixed and shares the half-block drawing with the bitmap.
 */
#include "print/glyph_editor_views.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/hints.h"
#include "platform/input_event.h"
#include "platform/key_codes.h"
#include "textui/draw_buffer.h"

namespace quill {

namespace {

constexpr char kUpperHalf = '\xDF', kLowerHalf = '\xDC', kFullBlock = '\xDB';
constexpr int kTableColumns = 32;

// Background in the high four bits, foreground in the low four: Attr(1, 0xF) is 0x1F.
uint8_t Attr(uint8_t background, uint8_t foreground) {
  return static_cast<uint8_t>(background << 4 | foreground);
}

// A cell of two dots: the characters show which dots are set (so the picture survives without
// colours), the colours show the grid and the cursor.
TCell HalfBlockCell(bool upperSet, uint8_t upper, bool lowerSet, uint8_t lower) {
  // Two equal dots of one colour need no split: a full block when set, a space when clear.
  if (upperSet == lowerSet && upper == lower)
    return upperSet ? TCell{static_cast<uint8_t>(kFullBlock), Attr(0, upper)}
                    : TCell{' ', Attr(upper, 0)};
  if (!upperSet && lowerSet) return TCell{static_cast<uint8_t>(kLowerHalf), Attr(upper, lower)};
  // Left are an upper dot set alone and two like dots of different colours, as when the cursor is
  // on one of them. A set white dot (0xF) over a clear grey one (0x8) gives the upper half block
  // with attribute 0x8F.
  return TCell{static_cast<uint8_t>(kUpperHalf), Attr(lower, upper)};
}

}  // namespace

// ---- bitmap ----------------------------------------------------------------------------

TGlyphBitmapView::TGlyphBitmapView(const TRect& bounds, TGlyphEditorModel& model, int rowsPerCell)
    : TView(bounds), model_(model), rowsPerCell_(rowsPerCell == 1 ? 1 : 2) {
  // With ofFirstClick the click that brings the focus also draws. The event mask adds the mouse
  // reports that a drag needs.
  options |= ofSelectable | ofFirstClick;
  eventMask |= evMouseMove | evMouseAuto;
}

uint8_t TGlyphBitmapView::DotColor(int row, int column) const {
  using namespace glyphcolor;
  const bool set = model_.Bitmap().Dot(row, column);
  // The cursor colour goes before the dot's own, in two variants so that the dot under the cursor
  // can still be read as set or clear. Without the focus the cursor's dot looks like its
  // neighbours.
  if ((state & sfFocused) && row == row_ && column == column_)
    return set ? kCursorSet : kCursorClear;
  if (set) return kDotSet;
  // Every other block of 10 x 10 dots a shade darker: the grid of the long marks.
  return ((row / 10 + column / 10) & 1) ? kDotClearAlt : kDotClear;
}

void TGlyphBitmapView::Draw() {
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    // Cell column 0 holds the numbers of the reference lines, so dots begin at x = 1.
    const int row = top_ + y * rowsPerCell_;
    b.MoveChar(0, ' ', glyphcolor::kTitle, 1);
    for (int i = 0; i < 4; ++i)
      if (kReferenceRows[i] / rowsPerCell_ * rowsPerCell_ == row)
        b.PutChar(0, static_cast<char>('1' + i));
    for (int x = 1; x < size.x; ++x) {
      if (row >= kGlyphHeight) {
        b.MoveChar(x, ' ', glyphcolor::kScreen, 1);
        continue;
      }
      if (rowsPerCell_ == 2) {
        const int column = x - 1;
        const bool lastRow = row + 1 >= kGlyphHeight;
        b[x] = HalfBlockCell(
            model_.Bitmap().Dot(row, column), DotColor(row, column),
            !lastRow && model_.Bitmap().Dot(row + 1, column),
            lastRow ? static_cast<uint8_t>(glyphcolor::kScreen >> 4) : DotColor(row + 1, column));
      } else {
        // In this layout a dot is two cells wide: x = 1 and 2 are column 0, x = 3 and 4 column 1.
        const int column = (x - 1) / 2;
        const uint8_t color = DotColor(row, column);
        b[x] = model_.Bitmap().Dot(row, column) ? TCell{static_cast<uint8_t>(kFullBlock), color}
                                                : TCell{' ', Attr(color, 0)};
      }
    }
    WriteBuf(0, y, size.x, 1, b);
  }
  // Puts the terminal cursor on the dot: column 5 lies at x = 6 in half blocks and at x = 11 with
  // double-width dots.
  SetCursor(1 + (rowsPerCell_ == 2 ? column_ : 2 * column_), (row_ - top_) / rowsPerCell_);
}

void TGlyphBitmapView::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & sfFocused) {
    // The inner call carries no sfFocused and so does not come back here. The redraw is needed
    // because DotColor depends on the focus.
    SetState(sfCursorVis, enable);
    DrawView();
  }
}

// Turns a cell of the view into a dot, with the upper one of the two in half blocks. row and
// column are meaningful only when the result is true.
bool TGlyphBitmapView::DotAt(TPoint p, int& row, int& column) const {
  if (p.x < 1 || p.y < 0 || p.x >= size.x || p.y >= size.y) return false;
  row = top_ + p.y * rowsPerCell_;
  column = rowsPerCell_ == 2 ? p.x - 1 : (p.x - 1) / 2;
  return row < kGlyphHeight && column < kGlyphWidth;
}

void TGlyphBitmapView::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 0, kGlyphHeight - 1);
  column_ = std::clamp(column, 0, kGlyphWidth - 1);
  // A screen too low for all the rows scrolls so that the cursor stays in sight.
  if (row_ < top_) top_ = row_ - row_ % rowsPerCell_;
  // Scrolls by just enough and keeps top_ on a cell boundary. With two rows per cell and 40
  // visible, a cursor at row 41 gives top_ = 41 - 40 + 2 - 1 = 2, so rows 2 to 41 show.
  if (row_ >= top_ + VisibleRows())
    top_ = row_ - VisibleRows() + rowsPerCell_ - row_ % rowsPerCell_;
  // The last term allows one row more when the glyph height is odd; for 50 it adds nothing.
  top_ = std::clamp(top_, 0, std::max(0, kGlyphHeight - VisibleRows() + (kGlyphHeight & 1)));
  DrawView();
}

void TGlyphBitmapView::Changed() {
  DrawView();
  if (onChange) onChange();
}

void TGlyphBitmapView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    // Dragging with the left button sets dots, with any other clears them; in half blocks a
    // cell holds two dots, and the pen takes both.
    const bool set = event.mouse.buttons & mbLeftButton;
    TPoint last{-1, -1};
    auto paint = [&](TPoint p) {
      int row = 0, column = 0;
      if (!DotAt(p, row, column)) return;
      for (int r = row; r < row + rowsPerCell_ && r < kGlyphHeight; ++r)
        model_.SetDot(r, column, set);
      row_ = row;
      column_ = column;
    };
    do {
      const TPoint p = MakeLocal(event.mouse.where);
      // In a do-while loop, continue goes on to the condition, so the next mouse report is still
      // fetched. A report for the same cell causes no redraw.
      if (p == last) continue;
      // A fast drag skips cells: the pen goes along the line between the reports.
      if (last.x < 0) {
        // last.x is negative at the start and after the pointer was left of the view; then a new
        // stroke begins at p instead of a line from outside.
        paint(p);
      } else {
        // One step per cell along the longer direction: from (2,1) to (5,2) the pen visits (3,1),
        // (4,1) and (5,2). Points outside the view are skipped by DotAt.
        const int steps = std::max(std::abs(p.x - last.x), std::abs(p.y - last.y));
        for (int i = 1; i <= steps; ++i)
          paint({last.x + (p.x - last.x) * i / steps, last.y + (p.y - last.y) * i / steps});
      }
      last = p;
      // Called once per report, after the whole line is in the model, not for each dot.
      Changed();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  switch (event.keyDown.keyCode) {
    case kbUp: MoveCursor(row_ - 1, column_); break;
    case kbDown: MoveCursor(row_ + 1, column_); break;
    case kbLeft: MoveCursor(row_, column_ - 1); break;
    case kbRight: MoveCursor(row_, column_ + 1); break;
    case kbHome: MoveCursor(row_, 0); break;
    case kbEnd: MoveCursor(row_, kGlyphWidth - 1); break;
    case kbPgUp: MoveCursor(0, column_); break;
    case kbPgDn: MoveCursor(kGlyphHeight - 1, column_); break;
    case kbCtrlIns: model_.Copy(); break;
    case kbShiftIns:
      // Returning here, as for keys without a meaning in this view, leaves the event uncleared so
      // that others may use it.
      if (!model_.CanPaste()) return;
      model_.Paste();
      Changed();
      break;
    default:
      if (event.keyDown.charCode != ' ') return;
      model_.ToggleDot(row_, column_);
      Changed();
      break;
  }
  ClearEvent(event);
}

// ---- character table ---------------------------------------------------------------------

TGlyphCharTable::TGlyphCharTable(const TRect& bounds, TGlyphEditorModel& model)
    : TView(bounds), model_(model) {
  options |= ofSelectable | ofFirstClick;
}

void TGlyphCharTable::Draw() {
  using namespace glyphcolor;
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', kTable, size.x);
    for (int x = 0; x < kTableColumns && x < size.x; ++x) {
      // Codes run along the rows, 32 in each: code 65 stands in row 2, column 1.
      const int code = y * kTableColumns + x;
      if (code > 255) break;
      uint8_t attr = model_.HasGlyph(static_cast<uint8_t>(code)) ? kTableGlyph : kTable;
      // The current character's colour wins over the mark for codes that have a glyph.
      if (code == model_.Current()) attr = kTableCurrent;
      b[x] = TCell{static_cast<uint8_t>(code), attr};
    }
    WriteBuf(0, y, size.x, 1, b);
  }
  SetCursor(model_.Current() % kTableColumns, model_.Current() / kTableColumns);
}

void TGlyphCharTable::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & sfFocused) {
    SetState(sfCursorVis, enable);
    DrawView();
  }
}

// Steps past either end stop at the first or last code and leave the column: up from code 5 asks
// for -27 and gets 0, down from 240 asks for 272 and gets 255. The current code is not reported
// again, so the owner does not reload it.
void TGlyphCharTable::Choose(int code) {
  code = std::clamp(code, 0, 255);
  if (code == model_.Current()) return;
  if (onSelect) onSelect(static_cast<uint8_t>(code));
  DrawView();
}

void TGlyphCharTable::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const int current = model_.Current();
  if (event.what == evMouseDown) {
    const TPoint p = MakeLocal(event.mouse.where);
    const int code = p.y * kTableColumns + p.x;
    // Without the column check, a click right of the table would count as a code of the next row:
    // x = 33 in row 0 would be code 33.
    if (p.x < kTableColumns && code <= 255) Choose(code);
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  switch (event.keyDown.keyCode) {
    case kbUp: Choose(current - kTableColumns); break;
    case kbDown: Choose(current + kTableColumns); break;
    case kbLeft: Choose(current - 1); break;
    case kbRight: Choose(current + 1); break;
    case kbHome: Choose(current - current % kTableColumns); break;
    // For code 70 the row starts at 70 - 6 = 64 and ends at 64 + 31 = 95.
    case kbEnd: Choose(current - current % kTableColumns + kTableColumns - 1); break;
    case kbPgUp: Choose(current % kTableColumns); break;
    // 224 is the first code of the last row, so the column is kept: code 70 goes to 230.
    case kbPgDn: Choose(224 + current % kTableColumns); break;
    default: return;
  }
  ClearEvent(event);
}

// ---- information line ----------------------------------------------------------------------

TGlyphInfoLine::TGlyphInfoLine(const TRect& bounds, TGlyphEditorModel& model)
    : TView(bounds), model_(model) {}

std::string TGlyphInfoLine::Text(uint8_t code) {
  char buf[64];
  // Code 0 is shown as a space, because a zero byte would end the text right there. Code 65 gives
  // "Zeichen: A Dezimal: 065 Hex: 41 ".
  std::snprintf(buf, sizeof buf, "Zeichen: %c Dezimal: %03d Hex: %02x ", code == 0 ? ' ' : code,
                code, code);
  return buf;
}

void TGlyphInfoLine::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', glyphcolor::kTitle, size.x);
  b.MoveStr(0, Text(model_.Current()), glyphcolor::kTitle);
  WriteLine(0, 0, size.x, size.y, b);
}

// ---- character-height diagram --------------------------------------------------------------

TGlyphHeightDiagram::TGlyphHeightDiagram(const TRect& bounds) : TView(bounds) {}

void TGlyphHeightDiagram::Draw() {
  using namespace glyphcolor;
  // "Aq" in half blocks, 16 half rows for the 50 dots of a character: the reference lines
  // lie between half rows 4/5 (1), 5/6 (2), 11/12 (3) and 13/14 (4).
  static const char* const kPicture[16] = {
      "                ", "                ", "                ", "                ",
      "                ", "                ", "   ##           ", "  #  #          ",
      "  #  #   ### #  ", " ###### #   ##  ", " #    # #    #  ", " #    #  ### #  ",
      "             #  ", "             #  ", "                ", "                ",
  };
  static const int kLineRow[4] = {2, 2, 5, 6};  // the cell rows of the labels 1 to 4
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', kScreen, size.x);
    if (y == 0) {
      b.MoveStr(0, "Zeichenh\x94he (12 CPI):", kTitle);
    } else if (y <= 8) {
      // Each cell row below the title takes two half rows of the picture: y = 4 shows rows 6 and
      // 7.
      const int top = (y - 1) * 2;
      for (int x = 0; x < 16 && x < size.x; ++x) {
        const bool up = kPicture[top][x] == '#';
        const bool down = kPicture[top + 1][x] == '#';
        b[x + 1] = HalfBlockCell(up, up ? 0xF : 0x8, down, down ? 0xF : 0x8);
      }
      std::string labels;
      // Lines that fall into the same cell row share one label: y = 3 gets "1,2", y = 6 gets "3".
      for (int i = 0; i < 4; ++i)
        if (kLineRow[i] == y - 1) labels += (labels.empty() ? "" : ",") + std::to_string(i + 1);
      if (!labels.empty()) b.MoveStr(18, "\xC4 " + labels, kTitle);
    }
    WriteBuf(0, y, size.x, 1, b);
  }
}

// ---- hint line -------------------------------------------------------------------------------

TGlyphHintLine::TGlyphHintLine(const TRect& bounds) : TView(bounds) {}

void TGlyphHintLine::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', glyphcolor::kHint, size.x);
  // Without a context function the line stays blank. The text is fetched at each draw, so the
  // owner must redraw the line when the focus moves.
  if (context) b.MoveStr(0, HintText(context()), glyphcolor::kHint);
  WriteLine(0, 0, size.x, size.y, b);
}

}  // namespace quill
