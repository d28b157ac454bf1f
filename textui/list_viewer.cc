/*
 * Draws items in columns and keeps focused, topItem and the vertical scroll bar in step. Moves by
 * key, wheel, mouse or bar go through FocusItemNum, which clamps the index, to the virtual
 * FocusItem, which scrolls, sets the bar and redraws. Bar changes return as broadcasts; comparing
 * the bar's value with focused on both sides keeps the two from setting each other endlessly. The
 * horizontal bar only changes indent.
 */
#include "textui/list_viewer.h"

#include <algorithm>

#include "textui/group.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

const TPalette kListViewerPalette("\x1A\x1A\x1B\x1C\x1D", 5);
constexpr char kDivider = '\xB3';

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar),
      numCols(std::max(1, aNumCols)) {
  options |= ofFirstClick | ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
  if (vScrollBar) vScrollBar->SetStep(std::max(1, size.y * numCols - 1), 1);
  if (hScrollBar) hScrollBar->SetParams(0, 0, 0, std::max(1, size.x / numCols), 1);
}

const TPalette* TListViewer::GetPalette() const {
  return &kListViewerPalette;
}

int TListViewer::ColWidth() const {
  return std::max(1, size.x / numCols);
}

std::string TListViewer::GetText(int, int) const {
  return {};
}

void TListViewer::Draw() {
  // The focus colour needs both bits; without them the focused item falls to IsSelected and, by
  // default, shows in the selected colour.
  bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
  uint8_t normal = static_cast<uint8_t>(GetColor(active ? 1 : 2));
  uint8_t focusedColor = static_cast<uint8_t>(GetColor(3));
  uint8_t selectedColor = static_cast<uint8_t>(GetColor(4));
  uint8_t divider = static_cast<uint8_t>(GetColor(5));
  int colWidth = ColWidth();
  for (int row = 0; row < size.y; ++row) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', normal, size.x);
    for (int col = 0; col < numCols; ++col) {
      // Items run down a column before the next one starts: with 5 rows and topItem 10, column 1,
      // row 2 shows item 17.
      int item = col * size.y + row + topItem;
      int x = col * colWidth;
      // The last column takes the remainder, the others give up one cell for the divider: width 32
      // in 3 columns gives 9, 9 and 12.
      int width = (col == numCols - 1) ? size.x - x : colWidth - 1;
      uint8_t color = normal;
      if (item < range) {
        if (active && item == focused) {
          color = focusedColor;
          SetCursor(x + 1, row);
        } else if (IsSelected(item)) {
          color = selectedColor;
        }
        b.MoveChar(x, ' ', color, width);
        std::string text = GetText(item, 255);
        // A text no longer than indent is scrolled out completely, and its row stays blank.
        if (indent < static_cast<int>(text.size()))
          b.MoveStr(x + 1,
                    std::string_view(text).substr(static_cast<size_t>(indent),
                                                  static_cast<size_t>(std::max(0, width - 1))),
                    color);
      }
      if (col < numCols - 1) b.MoveChar(x + colWidth - 1, kDivider, divider, 1);
    }
    WriteLine(0, row, size.x, 1, b);
  }
}

void TListViewer::UpdateScrollBars() {
  if (vScrollBar) {
    // The bar stands for the focused item, not for topItem, so its range ends at range - 1.
    vScrollBar->SetParams(focused, 0, std::max(0, range - 1), std::max(1, size.y * numCols - 1), 1);
  }
}

void TListViewer::SetRange(int aRange) {
  range = std::max(0, aRange);
  // A shrinking list pulls focused back to the last item and, if topItem fell outside, shows the
  // last page.
  if (focused >= range) focused = std::max(0, range - 1);
  if (topItem >= range) topItem = std::max(0, range - size.y * numCols);
  UpdateScrollBars();
  DrawView();
}

// Takes item unchecked; callers that may be out of range use FocusItemNum.
void TListViewer::FocusItem(int item) {
  focused = item;
  int rows = std::max(1, size.y);  // a view without rows still keeps a sane top item
  int page = rows * numCols;
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % rows;
  } else if (item >= topItem + page) {
    // One column scrolls just far enough: 5 rows and item 7 give top 3. Several columns scroll by
    // whole columns, so items keep their rows: 5 rows, 2 columns and item 13 give 13 - 3 - 5 = 5,
    // with item 13 in the last column.
    topItem = numCols == 1 ? item - rows + 1 : item - item % rows - rows * (numCols - 1);
  }
  topItem = std::max(0, topItem);
  if (vScrollBar && vScrollBar->value != item) vScrollBar->SetValue(item);
  DrawView();
}

void TListViewer::FocusItemNum(int item) {
  // With no items the upper bound would be -1, which std::clamp does not allow.
  if (range == 0) return;
  FocusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::SelectItem(int item) {
  (void)item;
  // The broadcast carries the viewer, not the index; both callers here pass focused, so a receiver
  // can read it there.
  Message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  // The page step depends on the height, so the bar is set again after a resize.
  UpdateScrollBars();
}

void TListViewer::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfSelected | sfActive | sfVisible)) {
    auto showBar = [&](TScrollBar* bar) {
      if (!bar) return;
      // The bars are visible only while the list is both active and visible.
      if (GetState(sfActive) && GetState(sfVisible))
        bar->Show();
      else
        bar->Hide();
    };
    showBar(vScrollBar);
    showBar(hScrollBar);
    DrawView();
  }
}

int TListViewer::ItemAt(TPoint local) const {
  if (!GetExtent().Contains(local)) return -1;
  // Cells right of the last full column belong to the last one: width 32 in 3 columns puts x = 31
  // at 3, cut to 2.
  int col = std::min(numCols - 1, local.x / ColWidth());
  // May lie past the last item, so callers compare it with range.
  return topItem + col * size.y + local.y;
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  int page = size.y * numCols;
  if (event.what == evMouseDown) {
    int item = ItemAt(MakeLocal(event.mouse.where));
    if (item >= 0 && item < range) {
      FocusItemNum(item);
      if (event.mouse.doubleClick) SelectItem(focused);
    }
    // Dragging moves the focus; above or below the view it scrolls.
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
      TPoint p = MakeLocal(event.mouse.where);
      if (p.y < 0)
        FocusItemNum(focused - 1);
      else if (p.y >= size.y)
        FocusItemNum(focused + 1);
      else {
        int now = ItemAt(p);
        if (now >= 0 && now < range && now != focused) FocusItemNum(now);
      }
    }
    ClearEvent(event);
    return;
  }
  if (event.what == evMouseWheel) {
    FocusItemNum(focused + (event.mouse.wheel == mwUp ? -3 : 3));
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbSpace && range > 0) {
      SelectItem(focused);
      ClearEvent(event);
      return;
    }
    int next = -1;
    switch (event.keyDown.keyCode) {
      case kbUp: next = focused - 1; break;
      case kbDown: next = focused + 1; break;
      // One column to the right is size.y items further. In a one-column list the key stays
      // uncleared for other views.
      case kbRight: next = numCols > 1 ? focused + size.y : -1; break;
      case kbLeft: next = numCols > 1 ? focused - size.y : -1; break;
      case kbPgDn: next = focused + page; break;
      case kbPgUp: next = focused - page; break;
      // Home and End stay on the visible page; Ctrl+PgUp and Ctrl+PgDn go to the ends of the list.
      case kbHome: next = topItem; break;
      case kbEnd: next = topItem + page - 1; break;
      case kbCtrlPgDn: next = range - 1; break;
      case kbCtrlPgUp: next = 0; break;
      default: return;
    }
    if (range > 0 && next != -1) {
      FocusItemNum(next);
      ClearEvent(event);
    } else if (next != -1) {
      ClearEvent(event);
    }
    return;
  }
  if (event.what == evBroadcast && (options & ofSelectable)) {
    if (event.message.command == cmScrollBarClicked &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
      Focus();
    } else if (event.message.command == cmScrollBarChanged) {
      if (vScrollBar && event.message.infoPtr == vScrollBar) {
        if (vScrollBar->value != focused) FocusItemNum(vScrollBar->value);
      } else if (hScrollBar && event.message.infoPtr == hScrollBar) {
        indent = hScrollBar->value;
        DrawView();
      }
    }
  }
}

}  // namespace quill
