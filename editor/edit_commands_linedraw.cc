// The line-drawing aid: single lines, double lines or a chosen character drawn with the arrow
// keys in overwrite mode, joining the lines already on the screen.
#include <algorithm>
#include <array>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/status_context.h"
#include "editor/edit_commands.h"
#include "editor/edit_commands_internal.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// Arms: up 1, right 2, down 4, left 8; double lines 16, 32, 64, 128.
struct TBoxChar {
  uint8_t ch, arms;
};

// Must stay sorted by code without gaps from 179 to 218, because ArmsOfBoxChar uses ch - 179 as
// the index.
constexpr TBoxChar kBoxChars[] = {
    {179, 0x05}, {180, 0x0D}, {181, 0x85}, {182, 0x58}, {183, 0x48}, {184, 0x84}, {185, 0xD0},
    {186, 0x50}, {187, 0xC0}, {188, 0x90}, {189, 0x18}, {190, 0x81}, {191, 0x0C}, {192, 0x03},
    {193, 0x0B}, {194, 0x0E}, {195, 0x07}, {196, 0x0A}, {197, 0x0F}, {198, 0x25}, {199, 0x52},
    {200, 0x30}, {201, 0x60}, {202, 0xB0}, {203, 0xE0}, {204, 0x70}, {205, 0xA0}, {206, 0xF0},
    {207, 0xA1}, {208, 0x1A}, {209, 0xA4}, {210, 0x4A}, {211, 0x12}, {212, 0x21}, {213, 0x24},
    {214, 0x42}, {215, 0x5A}, {216, 0xA5}, {217, 0x09}, {218, 0x06},
};

}  // namespace

uint8_t BoxCharOfArms(uint8_t arms) {
  // A direction carries one style only.
  if (arms & (arms >> 4) & 0x0F) return 0;
  // No entry has fewer than two arms, so 0 and a lone arm find nothing, as do mixtures like 0x41,
  // single up with double down.
  for (const TBoxChar& b : kBoxChars)
    if (b.arms == arms) return b.ch;
  return 0;
}

uint8_t ArmsOfBoxChar(uint8_t ch) {
  if (ch < 179 || ch > 218) return 0;
  return kBoxChars[ch - 179].arms;
}

// Tries the exact mixture of styles first: own 0x02 with neighbours 0x50 gives 0x52, character
// 199. Failing that, all arms take the drawing style, and at last a plain line is used.
uint8_t LineDrawCell(uint8_t own, uint8_t neighbours, bool doubleLines, bool vertical) {
  const uint8_t all = own | neighbours;
  if (!(all & (all >> 4) & 0x0F)) {
    if (const uint8_t c = BoxCharOfArms(all)) return c;
  }
  // Folds both styles into four directions: 0x41 becomes 0x05, which gives 179 for single drawing
  // and, shifted to 0x50, 186 for double.
  const uint8_t dirs = (all | (all >> 4)) & 0x0F;
  if (const uint8_t c = BoxCharOfArms(doubleLines ? static_cast<uint8_t>(dirs << 4) : dirs))
    return c;
  // Reached with a lone arm, as when a line starts in an empty area; the direction of the move
  // then picks the straight line.
  if (vertical) return doubleLines ? 186 : 179;
  return doubleLines ? 205 : 196;
}

namespace edit {
namespace {

THelpContext DrawContext(uint8_t kind) {
  switch (kind) {
    case 0: return hcLineDrawSingle;
    case 1: return hcLineDrawDouble;
    default: return hcLineDrawChar;
  }
}

// Overwrite mode shows the block and insert mode the normal cursor; the BlockCursor option swaps
// the two.
void SetCursorShapeOf(TTextView& v) {
  bool block = !EditorState().InsertMode;
  if (Options().Editor.BlockCursor) block = !block;
  if (block)
    v.BlockCursor();
  else
    v.NormalCursor();
}

// Lines can be shorter than the cursor column; a cell outside the text has no arms.
uint8_t ArmsAt(const std::string& s, int col) {
  if (col < 1 || col > static_cast<int>(s.size())) return 0;
  return ArmsOfBoxChar(static_cast<uint8_t>(s[static_cast<size_t>(col - 1)]));
}

// The arms the four neighbours point into the cursor cell with.
uint8_t NeighbourArms(TTextView& v) {
  const int col = v.CurCol;
  // Left and right come from WorkLine, which holds the cursor line as it is now; above and below
  // are read as stored lines.
  const uint8_t left = ArmsAt(v.WorkLine, col - 1), right = ArmsAt(v.WorkLine, col + 1);
  const uint8_t above = v.CurLine > 1 ? ArmsAt(v.Line(v.CurLine - 1), col) : 0;
  const uint8_t below = v.CurLine < v.LineCount() ? ArmsAt(v.Line(v.CurLine + 1), col) : 0;
  uint8_t arms = 0;
  // Each arm is mirrored: a left neighbour reaching right (0x02) gives this cell an arm to the
  // left (0x08), and double arms likewise sixteen times higher.
  if (left & 0x02) arms |= 0x08;
  if (left & 0x20) arms |= 0x80;
  if (right & 0x08) arms |= 0x02;
  if (right & 0x80) arms |= 0x20;
  if (above & 0x04) arms |= 0x01;
  if (above & 0x40) arms |= 0x10;
  if (below & 0x01) arms |= 0x04;
  if (below & 0x10) arms |= 0x40;
  return arms;
}

}  // namespace

// Drawing needs overwrite mode, or each character would push the rest of the line along. The
// user's mode is kept in SavedInsert and comes back when the aid is switched off.
void ToggleLineDrawing(TTextView& v) {
  if (!v.LineDraw) {
    v.SavedInsert = EditorState().InsertMode;
    EditorState().InsertMode = false;
    v.LineDraw = true;
    SetStatusContextOverride(DrawContext(v.LineDrawKind));
  } else {
    EditorState().InsertMode = v.SavedInsert;
    v.LineDraw = false;
    SetStatusContextOverride(0);
  }
  SetCursorShapeOf(v);
  v.RedrawMode |= rmCursorOnly;
}

void LineDrawKind(TTextView& v) {
  v.LineDrawKind = static_cast<uint8_t>((v.LineDrawKind + 1) % 3);
  if (v.LineDrawKind == 2) {
    uint8_t ch = v.LineDrawChar.empty() ? ' ' : static_cast<uint8_t>(v.LineDrawChar[0]);
    // A cancelled dialog keeps the former character, but the kind stays 2.
    if (AskDrawingChar(ch)) v.LineDrawChar.assign(1, static_cast<char>(ch));
  }
  // The kind can be changed while the aid is off; the status line must not show a drawing context
  // then.
  if (v.LineDraw) SetStatusContextOverride(DrawContext(v.LineDrawKind));
}

bool LineDrawMove(TTextView& v, uint16_t command) {
  // False is returned before anything has changed, here for a Shift selection and below for
  // commands that are no arrow moves.
  if (v.ShiftSelect) return false;
  uint8_t own = 0;
  switch (command) {
    case cmLineUp: own = 0x01; break;
    case cmCursorRight: own = 0x02; break;
    case cmLineDown: own = 0x04; break;
    case cmCursorLeft: own = 0x08; break;
    default: return false;
  }
  const bool dbl = v.LineDrawKind == 1;
  const bool vertical = command == cmLineUp || command == cmLineDown;
  // Drawing down from the last line adds an empty one first, so that the cursor has somewhere to
  // go. Should that fail, the check at the end keeps the cursor on its line.
  if (command == cmLineDown && v.CurLine >= v.LineCount()) {
    v.Store->InsertLine(v.LineCount(), "");
    ResetStoreState(v);
  }
  uint8_t ch = 0;
  if (v.LineDrawKind == 2)
    ch = v.LineDrawChar.empty() ? ' ' : static_cast<uint8_t>(v.LineDrawChar[0]);
  else
    ch = LineDrawCell(dbl ? static_cast<uint8_t>(own << 4) : own, NeighbourArms(v), dbl, vertical);
  // Kept because typing may move the cursor; each case below sets the column from this value, held
  // within 1 and kMaxViewCol.
  const int col = v.CurCol;
  TypeChar(v, ch, TTyping::Drawing);
  switch (command) {
    case cmCursorLeft: v.CurCol = std::max(1, col - 1); break;
    case cmCursorRight: v.CurCol = std::min(col + 1, kMaxViewCol); break;
    case cmLineUp:
      v.CurCol = col;
      if (v.CurLine > 1) --v.CurLine;
      break;
    default:
      v.CurCol = col;
      if (v.CurLine < v.LineCount()) ++v.CurLine;
      break;
  }
  v.KeepCursorVisible();
  return true;
}

}  // namespace edit
}  // namespace quill
