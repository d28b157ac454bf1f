/*
 * Implements groups of check boxes, radio buttons and multi-state boxes on one base class. The
 * base keeps the current item in sel, the marks in value and the usable items in enableMask, and
 * it handles layout, drawing, mouse and keys. Derived classes supply the icon, the marker and what
 * Press does to value. Items run down the rows first and then into the next column, which Column
 * and FindSel must agree on.
 */
#include "textui/cluster.h"

#include <algorithm>

#include "textui/group.h"

namespace quill {
namespace {

// Normal, selected, hot letter twice, and disabled. In the gray dialog 0x10 leads to 32 + 15 = 47,
// "gray dialog cluster normal", and 0x1F to 62, "gray dialog cluster disabled".
const TPalette kClusterPalette("\x10\x11\x12\x12\x1F", 5);

}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), strings(std::move(items)) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  state |= sfCursorVis;
}

const TPalette* TCluster::GetPalette() const {
  return &kClusterPalette;
}

// The mask has 32 bits, so an item from 32 on counts as disabled. The range test also keeps the
// shift defined.
bool TCluster::ButtonState(int item) const {
  return item >= 0 && item < 32 && ((enableMask >> item) & 1u) != 0;
}

void TCluster::SetButtonState(uint32_t mask, bool enable) {
  if (enable)
    enableMask |= mask;
  else
    enableMask &= ~mask;
  // A cluster without any usable item cannot take the focus.
  bool any = false;
  for (int i = 0; i < Count(); ++i) any |= ButtonState(i);
  if (any)
    options |= ofSelectable;
  else
    options &= ~ofSelectable;
  // Moves sel off an item that has just been disabled. If no item is usable, sel stays where it
  // is.
  if (!ButtonState(sel)) {
    int next = NextEnabled(sel, 1);
    if (next >= 0) sel = next;
  }
  DrawView();
}

uint16_t TCluster::GetHelpCtx() {
  if (sel >= 0 && sel < static_cast<int>(itemHelpCtx.size()) && itemHelpCtx[sel])
    return itemHelpCtx[sel];
  return helpCtx;
}

// Writes two bytes, low byte first, so rec must have room for both. Only bits 0..15 of value are
// transferred; TMultiCheckBoxes overrides this with four bytes.
void TCluster::GetData(void* rec) const {
  auto* p = static_cast<uint8_t*>(rec);
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void TCluster::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  value = static_cast<uint32_t>(p[0] | (p[1] << 8));
  DrawView();
}

void TRadioButtons::SetData(const void* rec) {
  TCluster::SetData(rec);
  // For radio buttons value is the number of the marked item, so sel follows it, unless it lies
  // beyond the last item.
  if (static_cast<int>(value) < Count()) sel = static_cast<int>(value);
  DrawView();
}

void TCluster::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState == sfSelected || aState == sfFocused) DrawView();
}

int TCluster::Column(int item) const {
  if (size.y <= 0 || item < size.y) return 0;
  // Starting at -6 makes the first column begin at 0. The 6 is the five-character icon plus one
  // cell of space. With two rows and texts of length 4, 6 and 3, item 2 starts at 0 + 6 + 6 = 12.
  int width = 0, col = -6;
  for (int i = 0; i <= item; ++i) {
    if (i % size.y == 0) {
      col += width + 6;
      width = 0;
    }
    // item may lie past the last string, because DrawMultiBox asks for the start of the following
    // column to get a width.
    if (i < Count()) width = std::max(width, CStrLen(strings[i]));
  }
  return col;
}

int TCluster::FindSel(TPoint p) const {
  if (!GetExtent().Contains(p)) return -1;
  for (int i = 0; i < Count(); ++i) {
    int col = Column(i);
    // An item can be hit up to the start of the next column, or up to the right edge if no item
    // stands beside it.
    int nextCol = (i + size.y < Count()) ? Column(i + size.y) : size.x;
    if (Row(i) == p.y && p.x >= col && p.x < std::max(nextCol, col + 1)) return i;
  }
  return -1;
}

// Wraps around in both directions: with 3 items, from 0 and step -1, the first try is ((0 - 1) % 3
// + 3) % 3 = 2. The last try is from itself, and -1 means that no item is enabled. Without items
// the loop does not run, so there is no division by zero.
int TCluster::NextEnabled(int from, int step) const {
  int n = Count();
  for (int k = 1; k <= n; ++k) {
    int i = ((from + step * k) % n + n) % n;
    if (ButtonState(i)) return i;
  }
  return -1;
}

void TCluster::DrawMultiBox(std::string_view icon, std::string_view markers) {
  uint16_t normal = GetColor(0x0301);
  uint16_t selected = GetColor(0x0402);
  uint16_t disabled = GetColor(0x0505);
  int iconLen = static_cast<int>(icon.size());
  for (int row = 0; row < size.y; ++row) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(normal), size.x);
    for (int col = 0; col <= Count() / std::max(1, size.y); ++col) {
      int item = col * size.y + row;
      // The loop may go one column too far when the items fill the columns exactly, and the last
      // column may be short.
      if (item >= Count()) continue;
      int x = Column(item);
      if (x >= size.x) continue;
      uint16_t color = normal;
      if (!ButtonState(item))
        color = disabled;
      else if (item == sel && (state & sfFocused))
        color = selected;
      b.MoveChar(x, ' ', static_cast<uint8_t>(color),
                 std::min(size.x - x, Column(item + size.y) - x));
      b.MoveStr(x, icon, static_cast<uint8_t>(color));
      // Cell 2 of the icon lies between the brackets; the cursor is placed there as well.
      b.PutChar(x + 2, MarkerChar(item, markers));
      b.MoveCStr(x + iconLen, strings[item], color);
    }
    WriteBuf(0, row, size.x, 1, b);
  }
  SetCursor(Column(sel) + 2, Row(sel));
}

void TCheckBoxes::Draw() {
  DrawMultiBox(" [ ] ", " X");
}

TMultiCheckBoxes::TMultiCheckBoxes(const TRect& bounds, std::vector<std::string> items,
                                   uint8_t aSelRange, uint16_t aFlags, std::string aStates)
    : TCluster(bounds, std::move(items)),
      selRange(aSelRange ? aSelRange : 1),
      flags(aFlags),
      states(std::move(aStates)) {
  // Only as many items as their bits fit into the 32-bit value.
  int width = flags >> 8;
  // The high byte of flags is the number of bits per item and the low byte their mask. With 0x0203
  // an item takes 2 bits, so at most 16 items are kept.
  if (width > 0 && Count() * width > 32) strings.resize(static_cast<size_t>(32 / width));
}

uint8_t TMultiCheckBoxes::MultiMark(int item) const {
  int width = flags >> 8;
  // A shift by 32 or more would be undefined.
  if (width <= 0 || item * width >= 32) return 0;
  return static_cast<uint8_t>((value >> (item * width)) & (flags & 0xFF));
}

void TMultiCheckBoxes::Press(int item) {
  int width = flags >> 8;
  if (width <= 0 || item * width >= 32) return;
  uint32_t mask = static_cast<uint32_t>(flags & 0xFF) << (item * width);
  // Steps to the next state and wraps. With selRange 3, item 2 and 2 bits each, mark 1 becomes 2
  // and is stored as 2 << 4 = 0x20, while mark 2 goes back to 0. selRange - 1 must fit the mask,
  // or the new mark would spill into the next item. The constructor turns a selRange of 0 into 1,
  // so the remainder is defined.
  uint32_t next = (MultiMark(item) + 1u) % selRange;
  value = (value & ~mask) | (next << (item * width));
}

void TMultiCheckBoxes::Draw() {
  DrawMultiBox(" [ ] ", " X");
}

// Ignores the markers passed by Draw and takes the character from states; a mark without one shows
// as '?'.
char TMultiCheckBoxes::MarkerChar(int item, std::string_view) const {
  uint8_t st = MultiMark(item);
  return st < states.size() ? states[st] : '?';
}

void TMultiCheckBoxes::GetData(void* rec) const {
  auto* p = static_cast<uint8_t*>(rec);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void TMultiCheckBoxes::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  // The top byte is widened first, because shifting it as an int could reach the sign bit.
  value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  DrawView();
}

void TRadioButtons::Draw() {
  DrawMultiBox(" ( ) ", " \x07");
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(options & ofSelectable)) return;
  if (event.what == evMouseDown) {
    int item = FindSel(MakeLocal(event.mouse.where));
    if (item < 0 || !ButtonState(item)) {
      ClearEvent(event);
      return;
    }
    Focus();
    sel = item;
    DrawView();
    // While the button is held, sel follows the mouse over enabled items. Press runs only if the
    // release is on that item, so dragging into empty space cancels it.
    do {
      int now = FindSel(MakeLocal(event.mouse.where));
      if (now >= 0 && ButtonState(now) && now != sel) {
        sel = now;
        DrawView();
      }
    } while (MouseEvent(event, evMouseMove));
    int releasedOn = FindSel(MakeLocal(event.mouse.where));
    if (releasedOn == sel && ButtonState(sel)) {
      Press(sel);
      DrawView();
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  if (state & sfFocused) {
    int next = -1;
    switch (event.keyDown.keyCode) {
      case kbUp: next = NextEnabled(sel, -1); break;
      case kbDown: next = NextEnabled(sel, 1); break;
      case kbLeft:
        // Goes one column to the left if that item exists and is enabled, otherwise to the
        // previous enabled item.
        next = sel - size.y >= 0 && ButtonState(sel - size.y) ? sel - size.y : NextEnabled(sel, -1);
        break;
      case kbRight:
        next = sel + size.y < Count() && ButtonState(sel + size.y) ? sel + size.y
                                                                   : NextEnabled(sel, 1);
        break;
      case kbSpace:
        if (ButtonState(sel)) {
          Press(sel);
          DrawView();
        }
        ClearEvent(event);
        return;
      default: break;
    }
    if (next >= 0) {
      sel = next;
      // Called for arrow keys only; the mouse and hot letters go through Press instead.
      MovedTo(sel);
      DrawView();
      ClearEvent(event);
      return;
    }
    if (event.what == evNothing) return;
  }
  uint8_t typed = HotUpper(CharOf(event));
  for (int i = 0; i < Count(); ++i) {
    char hot = HotKey(strings[i]);
    if (!hot || !ButtonState(i)) continue;
    bool byAlt = event.keyDown.keyCode == GetAltCode(hot);
    // Unlike in a button, a plain letter also works while the cluster has the focus. If two items
    // share a hot letter, the first enabled one takes it.
    bool byLetter = typed && typed == HotUpper(static_cast<uint8_t>(hot)) &&
                    !(event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift)) &&
                    ((owner && owner->phase == TPhase::phPostProcess) || (state & sfFocused));
    if (byAlt || byLetter) {
      Focus();
      sel = i;
      Press(sel);
      DrawView();
      ClearEvent(event);
      return;
    }
  }
}

}  // namespace quill
