/*
 * Edits a palette string through a chain of broadcasts. Focusing a group sends its address to the
 * dialog, which fills the item list; focusing an item sends its palette index, which loads both
 * selectors and the sample. A selector change by mouse or key sends a command back, and the dialog
 * packs both colours into one attribute byte, background in the high four bits. The lists keep
 * plain pointers into the dialog's groups_, so that vector must not change while they live.
 */
#include "textui/color_dialog.h"

#include <algorithm>

#include "textui/button.h"
#include "textui/label.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

const TPalette kSelectorPalette("\x06", 1);
constexpr char kBlock = '\xDB';
constexpr char kMark = '\x08';

}  // namespace

// --- TColorSelector ----------------------------------------------------------------------------

TColorSelector::TColorSelector(const TRect& bounds, Kind aKind) : TView(bounds), kind(aKind) {
  options |= ofSelectable | ofFirstClick | ofFramed;
  eventMask |= evBroadcast;
}

const TPalette* TColorSelector::GetPalette() const {
  return &kSelectorPalette;
}

// Shows colour row * 4 + col as three block cells, so colour 9 lies in row 2, column 1. The block
// fills its cell with the foreground colour; base supplies only the background.
void TColorSelector::Draw() {
  uint8_t base = static_cast<uint8_t>(GetColor(1));
  for (int row = 0; row < size.y; ++row) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', base, size.x);
    for (int col = 0; col < 4 && row < 4; ++col) {
      int c = row * 4 + col;
      uint8_t attr = static_cast<uint8_t>((base & 0xF0) | c);
      b.MoveChar(col * 3, kBlock, attr, 3);
      if (c == color) {
        b.PutChar(col * 3 + 1, kMark);
        // Colour 0 on a dark background would hide the mark, so its cell gets 0x70, colour 0 on
        // background 7.
        b.PutAttribute(col * 3 + 1, c == 0 ? 0x70 : attr);
      }
    }
    WriteLine(0, row, size.x, 1, b);
  }
  SetCursor((color % 4) * 3 + 1, color / 4);
}

// Sets the colour without a broadcast. SelectIndex relies on this: with background 1 still in
// place, a broadcast after loading foreground 14 of a new attribute 0x4E would write 0x1E into the
// palette.
void TColorSelector::SetColor(uint8_t c) {
  color = c & 0x0F;
  DrawView();
}

void TColorSelector::Changed() {
  DrawView();
  Message(owner, evBroadcast,
          kind == Kind::Foreground ? cmColorForegroundChanged : cmColorBackgroundChanged, this);
}

void TColorSelector::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    do {
      TPoint p = MakeLocal(event.mouse.where);
      // The column test matters when the view is wider than twelve cells; positions outside the
      // grid leave the colour alone while the loop goes on.
      if (GetExtent().Contains(p) && p.x / 3 < 4 && p.y < 4) {
        uint8_t c = static_cast<uint8_t>(p.y * 4 + p.x / 3);
        if (c != color) {
          color = c;
          Changed();
        }
      }
    } while (MouseEvent(event, evMouseMove));
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    int c = color;
    switch (event.keyDown.keyCode) {
      // Steps wrap modulo 16, with 15 and 12 standing for -1 and -4 so that the sum stays
      // non-negative: left from 0 gives 15, up from 2 gives 14.
      case kbLeft: c = (c + 15) % 16; break;
      case kbRight: c = (c + 1) % 16; break;
      case kbUp: c = (c + 12) % 16; break;
      case kbDown: c = (c + 4) % 16; break;
      default: return;
    }
    color = static_cast<uint8_t>(c);
    Changed();
    ClearEvent(event);
  }
}

// --- TColorDisplay -----------------------------------------------------------------------------

TColorDisplay::TColorDisplay(const TRect& bounds, std::string aText)
    : TView(bounds), text(std::move(aText)) {}

void TColorDisplay::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', attr, size.x);
  // An empty text would make the step 0 and the loop endless, hence the test. With width 12 a
  // five-character text is placed at 0, 5 and 10.
  for (int x = 0; !text.empty() && x < size.x; x += static_cast<int>(text.size()))
    b.MoveStr(x, text, attr);
  WriteLine(0, 0, size.x, size.y, b);
}

void TColorDisplay::SetAttr(uint8_t a) {
  attr = a;
  DrawView();
}

// --- lists -------------------------------------------------------------------------------------

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* aVScrollBar,
                                 const std::vector<TColorGroup>* groups)
    : TListViewer(bounds, 1, nullptr, aVScrollBar), groups_(groups) {
  SetRange(static_cast<int>(groups_->size()));
}

std::string TColorGroupList::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(groups_->size())) return {};
  return (*groups_)[static_cast<size_t>(item)].name.substr(
      0, static_cast<size_t>(std::max(0, maxLen)));
}

void TColorGroupList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  if (item >= 0 && item < static_cast<int>(groups_->size()))
    Message(owner, evBroadcast, cmNewColorItem,
            const_cast<TColorGroup*>(&(*groups_)[static_cast<size_t>(item)]));
}

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* aVScrollBar)
    : TListViewer(bounds, 1, nullptr, aVScrollBar) {}

std::string TColorItemList::GetText(int item, int maxLen) const {
  if (!group_ || item < 0 || item >= static_cast<int>(group_->items.size())) return {};
  return group_->items[static_cast<size_t>(item)].name.substr(
      0, static_cast<size_t>(std::max(0, maxLen)));
}

void TColorItemList::SetGroup(const TColorGroup* group) {
  group_ = group;
  // The old position may lie beyond the end of the new group, so it is reset before the range is
  // set. FocusItem(0) then broadcasts the first index, which updates the selectors.
  focused = topItem = 0;
  SetRange(group_ ? static_cast<int>(group_->items.size()) : 0);
  if (range > 0) FocusItem(0);
  DrawView();
}

void TColorItemList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  if (group_ && item >= 0 && item < static_cast<int>(group_->items.size())) {
    auto* index = const_cast<uint8_t*>(&group_->items[static_cast<size_t>(item)].index);
    Message(owner, evBroadcast, cmNewColorIndex, index);
  }
}

// --- TColorDialog ------------------------------------------------------------------------------

TColorDialog::TColorDialog(std::string aPalette, std::vector<TColorGroup> groups)
    : TDialog(TRect(0, 0, 67, 19), "Farben"),
      pal_(std::move(aPalette)),
      groups_(std::move(groups)) {
  options |= ofCentered;
  auto* groupBar = new TScrollBar(TRect(18, 3, 19, 15));
  Insert(groupBar);
  groupList = new TColorGroupList(TRect(3, 3, 18, 15), groupBar, &groups_);
  Insert(groupList);
  Insert(new TLabel(TRect(2, 2, 10, 3), "~G~ruppe", groupList));

  auto* itemBar = new TScrollBar(TRect(42, 3, 43, 15));
  Insert(itemBar);
  itemList = new TColorItemList(TRect(21, 3, 42, 15), itemBar);
  Insert(itemList);
  Insert(new TLabel(TRect(20, 2, 30, 3), "~E~lement", itemList));

  foreground = new TColorSelector(TRect(45, 3, 57, 7), TColorSelector::Kind::Foreground);
  Insert(foreground);
  Insert(new TLabel(TRect(44, 2, 58, 3), "~V~ordergrund", foreground));
  background = new TColorSelector(TRect(45, 9, 57, 13), TColorSelector::Kind::Background);
  Insert(background);
  Insert(new TLabel(TRect(44, 8, 58, 9), "~H~intergrund", background));
  display = new TColorDisplay(TRect(45, 14, 57, 15), "Text ");
  Insert(display);
  Insert(new TButton(TRect(44, 16, 54, 18), "O~K~", cmOK, bfDefault));
  Insert(new TButton(TRect(55, 16, 65, 18), "Abbruch", cmCancel, bfNormal));
  // Must stay last: the broadcasts it starts lead to SetGroup and SelectIndex, which use itemList,
  // both selectors and display.
  if (!groups_.empty()) groupList->FocusItem(0);
}

// The index counts from 1, so index 1 reads pal_[0]; 0 or an index past the end gives attribute 0.
uint8_t TColorDialog::AttrOf(uint8_t index) const {
  return index >= 1 && index <= pal_.size() ? static_cast<uint8_t>(pal_[index - 1u]) : 0;
}

void TColorDialog::SelectIndex(uint8_t index) {
  // An index outside the palette becomes 0, which keeps later selector changes from being stored.
  index_ = index >= 1 && index <= pal_.size() ? index : 0;
  uint8_t a = AttrOf(index_);
  foreground->SetColor(a & 0x0F);
  background->SetColor(static_cast<uint8_t>(a >> 4));
  display->SetAttr(a);
}

void TColorDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evBroadcast) return;
  switch (event.message.command) {
    case cmNewColorItem:
      itemList->SetGroup(static_cast<const TColorGroup*>(event.message.infoPtr));
      break;
    case cmNewColorIndex: SelectIndex(*static_cast<const uint8_t*>(event.message.infoPtr)); break;
    case cmColorForegroundChanged:
    case cmColorBackgroundChanged:
      if (index_) {
        // Background 4 and foreground 14 give 0x4E; SelectIndex splits the same byte apart again.
        uint8_t a = static_cast<uint8_t>((background->color << 4) | foreground->color);
        pal_[index_ - 1u] = static_cast<char>(a);
        display->SetAttr(a);
      }
      break;
    default: return;
  }
}

}  // namespace quill
