/*
 * Draws the cursor position and the mode flags of a text as part of the window's bottom frame
 * line. SetValue stores new values and redraws only when something differs, while SetState redraws
 * when the colour or line style may change.
 */
#include "editor/text_indicator.h"

#include "editor/window_title.h"
#include "storage/text_store.h"
#include "textui/draw_buffer.h"
#include "textui/group.h"

namespace quill {

TTextIndicator::TTextIndicator(const TRect& bounds) : TView(bounds) {
  growMode = gfGrowLoY | gfGrowHiY;
}

void TTextIndicator::Draw() {
  const bool active = (state & sfActive) || (owner && (owner->state & sfActive));
  const uint8_t color = GetColor(active ? 2 : 1) & 0xFF;
  // Lines as the frame draws them: single while the window is moved or sized.
  const bool doubleLine = active && !(state & sfDragging);
  TDrawBuffer b;
  const std::string text =
      IndicatorText(Line, Col, Modified, BlockMode() == TBlockMode::Columns, LineDraw, doubleLine);
  // The frame line fills the full width first, so cells the text does not reach still continue the
  // frame.
  b.MoveChar(0, doubleLine ? '\xCD' : '\xC4', color, size.x);
  b.MoveStr(0, text.substr(0, static_cast<size_t>(size.x)), color);
  WriteLine(0, 0, size.x, 1, b);
}

void TTextIndicator::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // Draw chooses its colour and line style from these two flags.
  if (aState & (sfActive | sfDragging)) DrawView();
}

const TPalette* TTextIndicator::GetPalette() const {
  // Frame passive and frame active of the window.
  static const TPalette palette("\x01\x02", 2);
  return &palette;
}

void TTextIndicator::SetValue(int line, int col, bool modified, bool lineDraw) {
  // The block mode is no parameter, so it is compared with the mode last shown; switching it alone
  // still causes a redraw.
  const bool columns = BlockMode() == TBlockMode::Columns;
  if (line == Line && col == Col && modified == Modified && lineDraw == LineDraw &&
      columns == shownColumns_)
    return;
  shownColumns_ = columns;
  Line = line;
  Col = col;
  Modified = modified;
  LineDraw = lineDraw;
  DrawView();
}

}  // namespace quill
