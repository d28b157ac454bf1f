/*
 * Edits one line of text held in data; curPos, selStart, selEnd and firstPos (the first character
 * shown) are all indices into it. HandleEvent turns mouse, paste and key events into cursor moves
 * or edits, and after keys and pastes MakeVisible scrolls before the redraw. Typed, pasted and
 * clipboard text goes through InsertText, which applies the length limit and the validator. While
 * a selection grows, anchor_ is its fixed end and curPos the moving one.
 */
#include "textui/input_line.h"

#include <algorithm>

#include "textui/group.h"

namespace quill {
namespace {

const TPalette kInputLinePalette("\x13\x13\x14\x15", 4);
constexpr char kLeftArrow = '\x11', kRightArrow = '\x10';

// Punctuation counts as part of a word; only blanks and tabs stop Ctrl+Left and Ctrl+Right.
bool IsWordChar(char c) {
  return c != ' ' && c != '\t';
}

}  // namespace

std::function<void(const std::string&)> TInputLine::clipboardCopy;
std::function<std::string()> TInputLine::clipboardPaste;

TInputLine::TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValidator)
    : TView(bounds), maxLen(aMaxLen < 0 ? 0 : aMaxLen), validator(aValidator) {
  state |= sfCursorVis;
  options |= ofSelectable | ofFirstClick;
}

const TPalette* TInputLine::GetPalette() const {
  return &kInputLinePalette;
}

bool TInputLine::CanScroll(int delta) const {
  if (delta < 0) return firstPos > 0;
  return static_cast<int>(data.size()) - firstPos + 2 > size.x;
}

void TInputLine::Draw() {
  uint8_t color = static_cast<uint8_t>(GetColor((state & sfFocused) ? 2 : 1));
  uint8_t arrows = static_cast<uint8_t>(GetColor(4));
  int width = size.x - 2;
  TDrawBuffer b;
  b.MoveChar(0, ' ', color, size.x);
  if (firstPos < static_cast<int>(data.size()) && width > 0)
    b.MoveStr(
        1, std::string_view(data).substr(static_cast<size_t>(firstPos), static_cast<size_t>(width)),
        color);
  if (CanScroll(1)) b.MoveChar(size.x - 1, kRightArrow, arrows, 1);
  if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, arrows, 1);
  if (state & sfSelected) {
    // Clips the selection to the visible part: selection 3 to 8 with firstPos 5 and width 10 gives
    // l = 0, r = 3, which colours columns 1 to 3.
    int l = std::max(0, selStart - firstPos);
    int r = std::min(width, selEnd - firstPos);
    if (l < r) b.MoveChar(l + 1, 0, static_cast<uint8_t>(GetColor(3)), r - l);
  }
  WriteLine(0, 0, size.x, size.y, b);
  SetCursor(curPos - firstPos + 1, 0);
}

void TInputLine::SelectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? static_cast<int>(data.size()) : 0;
  curPos = selEnd;
  anchor_ = 0;
  // Puts the cursor, now at the end of the text, in the last column: 20 characters in a width of
  // 12 give firstPos 10 and cursor column 11.
  firstPos = std::max(0, curPos - size.x + 2);
  DrawView();
}

void TInputLine::SetText(std::string_view s) {
  data.assign(s.substr(0, static_cast<size_t>(maxLen)));
  SelectAll(true);
}

void TInputLine::GetData(void* rec) const {
  PutStringField(rec, data, static_cast<size_t>(maxLen));
}

void TInputLine::SetData(const void* rec) {
  SetText(GetStringField(rec, static_cast<size_t>(maxLen)));
}

void TInputLine::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // Gaining the selection marks the whole text, losing it removes the mark. A change of sfActive
  // counts only while the line is selected; a focus change needs just a redraw, because Draw picks
  // its colour by it.
  if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
    SelectAll(enable);
  else if (aState & sfFocused)
    DrawView();
}

bool TInputLine::Valid(uint16_t command) {
  // Cancelling must work even with invalid text, so cmCancel skips the validator.
  if (!validator || command == cmCancel || command == cmValid) return true;
  if (validator->Validate(data)) return true;
  Select();
  SelectAll(true);
  return false;
}

// With nothing selected this only collapses the selection onto the cursor. anchor_ may be stale
// afterwards; the next Shift+cursor key sets it again because the selection is empty.
void TInputLine::DeleteSelect() {
  if (selStart < selEnd) {
    data.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
    curPos = selStart;
  }
  selStart = selEnd = curPos;
}

void TInputLine::AdjustSelectBlock() {
  selStart = std::min(anchor_, curPos);
  selEnd = std::max(anchor_, curPos);
}

// Replaces the selection by s as one step: if the validator rejects the result, text, cursor and
// selection all go back to their old values. Control characters are skipped and what exceeds
// maxLen is dropped, still returning true: inserting "xyz" at the end of "abcd" with maxLen 5
// gives "abcdx".
bool TInputLine::InsertText(std::string_view s) {
  std::string before = data;
  int oldCur = curPos, oldSelStart = selStart, oldSelEnd = selEnd;
  DeleteSelect();
  bool overwrite = (state & sfCursorIns) != 0;
  for (char c : s) {
    if (static_cast<uint8_t>(c) < 32) continue;
    // Overwriting does not lengthen the text, so it works even when the line is full; at the end
    // of the text it turns into inserting.
    if (overwrite && curPos < static_cast<int>(data.size())) {
      data[static_cast<size_t>(curPos)] = c;
    } else if (static_cast<int>(data.size()) < maxLen) {
      data.insert(data.begin() + curPos, c);
    } else {
      break;
    }
    ++curPos;
  }
  if (validator && !validator->IsValidInput(data, false)) {
    data = before;
    curPos = oldCur;
    selStart = oldSelStart;
    selEnd = oldSelEnd;
    return false;
  }
  selStart = selEnd = anchor_ = curPos;
  return true;
}

// Scrolls by the smallest amount that brings the cursor into view. With size.x 12, firstPos 0 and
// curPos 15, last is 5, so firstPos becomes 5 and the cursor stands in column 11.
void TInputLine::MakeVisible() {
  int len = static_cast<int>(data.size());
  curPos = std::clamp(curPos, 0, len);
  if (firstPos > curPos) firstPos = curPos;
  int last = curPos - size.x + 2;
  if (firstPos < last) firstPos = last;
  firstPos = std::max(0, firstPos);
}

// Gives the scroll direction for a mouse on an arrow column or beyond it, 0 for the text between.
int TInputLine::MouseDelta(const TEvent& event) {
  TPoint p = MakeLocal(event.mouse.where);
  if (p.x <= 0) return -1;
  if (p.x >= size.x - 1) return 1;
  return 0;
}

// Column 1 shows character firstPos, so column 4 with firstPos 10 means position 13. A click right
// of the text lands at its end.
int TInputLine::MousePos(const TEvent& event) {
  TPoint p = MakeLocal(event.mouse.where);
  int pos = std::max(p.x, 1) + firstPos - 1;
  return std::clamp(pos, 0, static_cast<int>(data.size()));
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(state & sfSelected)) return;
  int len = static_cast<int>(data.size());
  if (event.what == evMouseDown) {
    if (event.mouse.doubleClick) {
      SelectAll(true);
      ClearEvent(event);
      return;
    }
    int delta = MouseDelta(event);
    // Holding the button on an arrow scrolls without touching cursor or selection. If there is
    // nothing to scroll that way, the press sets the cursor instead.
    if (delta != 0 && CanScroll(delta)) {
      do {
        if (CanScroll(delta)) {
          firstPos += delta;
          DrawView();
        }
      } while (MouseEvent(event, evMouseAuto));
    } else {
      curPos = anchor_ = MousePos(event);
      selStart = selEnd = curPos;
      do {
        if (event.what == evMouseAuto) {
          int d = MouseDelta(event);
          // Scrolling comes before MousePos, so the selection reaches the character just brought
          // into view.
          if (d != 0 && CanScroll(d)) firstPos += d;
        }
        curPos = MousePos(event);
        AdjustSelectBlock();
        DrawView();
      } while (MouseEvent(event, evMouseMove | evMouseAuto));
    }
    ClearEvent(event);
    return;
  }
  if (event.what == evPaste) {
    InsertText(event.paste);
    MakeVisible();
    DrawView();
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;

  bool extend = (event.keyDown.controlKeyState & kbShift) != 0;
  TKeyCode key = event.keyDown.keyCode;
  // Stays -1 for keys that do not move the cursor; each cursor key sets a position of 0 or more.
  int target = -1;
  switch (key) {
    case kbLeft: target = std::max(0, curPos - 1); break;
    case kbRight: target = std::min(len, curPos + 1); break;
    case kbHome: target = 0; break;
    case kbEnd: target = len; break;
    // Passes the separators before the cursor, then the word: in "ab cd" position 3 leads to 0.
    // Ctrl+Right passes the word first, so 0 leads to 3.
    case kbCtrlLeft: {
      int p = curPos;
      while (p > 0 && !IsWordChar(data[static_cast<size_t>(p - 1)])) --p;
      while (p > 0 && IsWordChar(data[static_cast<size_t>(p - 1)])) --p;
      target = p;
      break;
    }
    case kbCtrlRight: {
      int p = curPos;
      while (p < len && IsWordChar(data[static_cast<size_t>(p)])) ++p;
      while (p < len && !IsWordChar(data[static_cast<size_t>(p)])) ++p;
      target = p;
      break;
    }
    default: break;
  }
  if (target >= 0) {
    if (extend) {
      // The first extending move fixes the anchor at the old cursor; later ones keep it, so the
      // selection can shrink and turn round.
      if (selStart == selEnd) anchor_ = curPos;
      curPos = target;
      AdjustSelectBlock();
    } else {
      curPos = anchor_ = target;
      selStart = selEnd = curPos;
    }
  } else {
    switch (key) {
      case kbBack:
        if (selStart == selEnd && curPos > 0) {
          data.erase(static_cast<size_t>(curPos - 1), 1);
          --curPos;
          selStart = selEnd = anchor_ = curPos;
          // Scrolling back along with the cursor keeps it in its column and the text to its left
          // in view.
          if (firstPos > 0) --firstPos;
        } else {
          DeleteSelect();
        }
        break;
      case kbDel:
        if (selStart == selEnd && curPos < len) data.erase(static_cast<size_t>(curPos), 1);
        DeleteSelect();
        break;
      case kbIns: SetState(sfCursorIns, !(state & sfCursorIns)); break;
      case kbCtrlY:
        data.clear();
        curPos = firstPos = anchor_ = 0;
        selStart = selEnd = 0;
        break;
      case kbCtrlIns:
        if (clipboardCopy && selStart < selEnd)
          clipboardCopy(
              data.substr(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart)));
        break;
      case kbShiftDel:
        if (selStart < selEnd) {
          if (clipboardCopy)
            clipboardCopy(
                data.substr(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart)));
          DeleteSelect();
        }
        break;
      case kbShiftIns:
        if (clipboardPaste) {
          std::string text = clipboardPaste();
          // Only the first line is used; without a line break find_first_of returns npos and
          // substr keeps everything.
          text = text.substr(0, text.find_first_of("\r\n"));
          // An empty clipboard leaves the selection alone.
          if (!text.empty()) InsertText(text);
        }
        break;
      default: {
        uint8_t c = CharOf(event);
        // Keys that are not text return here without ClearEvent, so other views can still act on
        // them.
        if (c < 32 || (event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift)) ||
            ScanCode(key) == 0x0F || ScanCode(key) == 0x1C || ScanCode(key) == 0x01)
          return;
        InsertText(std::string(1, static_cast<char>(c)));
        break;
      }
    }
  }
  MakeVisible();
  DrawView();
  ClearEvent(event);
}

}  // namespace quill
