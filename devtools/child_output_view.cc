/*
 * Shows the text a child program left behind in a scrolling view and lets the user mark part of it
 * for the clipboard. Keys scroll the content until marking starts and then move a cursor; each
 * cursor move also scrolls the view after it and redraws. Drawing and copying both work out the
 * block's extent from anchor, cursor and the editor's block mode, so the two have to agree on
 * where it ends. The surrounding window refreshes the view when a run finishes, because the scroll
 * limits and both points depend on content that may have shrunk.
 */
#include "devtools/child_output_view.h"

#include <algorithm>

#include "common/help_contexts.h"
#include "editor/clipboard.h"
#include "storage/text_store.h"
#include "textui/commands.h"

namespace quill {

namespace {

bool IsBlankForCopy(char c) {
  return c == ' ' || c == '\0' || c == '\xFF';
}

}  // namespace

TChildOutputView::TChildOutputView(const TRect& bounds, TScrollBar* h, TScrollBar* v)
    : TScroller(bounds, h, v) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evMouseMove | evMouseAuto;
}

uint16_t TChildOutputView::GetHelpCtx() {
  return marking_ ? hcProgramOutputMark : hcProgramOutput;
}

void TChildOutputView::Refresh() {
  SetLimit(LineWidth(), LineCount());
  cur_.y = std::clamp(cur_.y, 0, std::max(0, LineCount() - 1));
  cur_.x = std::clamp(cur_.x, 0, std::max(0, LineWidth() - 1));
  anchor_.y = std::clamp(anchor_.y, 0, std::max(0, LineCount() - 1));
  UpdateCursor();
  DrawView();
}

bool TChildOutputView::InBlock(int x, int y) const {
  if (!hasBlock_) return false;
  if (BlockMode() == TBlockMode::Columns) {
    const int x0 = std::min(anchor_.x, cur_.x), x1 = std::max(anchor_.x, cur_.x);
    const int y0 = std::min(anchor_.y, cur_.y), y1 = std::max(anchor_.y, cur_.y);
    return y >= y0 && y <= y1 && x >= x0 && x < x1;
  }
  TPoint a = anchor_, b = cur_;
  if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
  const bool afterStart = y > a.y || (y == a.y && x >= a.x);
  const bool beforeEnd = y < b.y || (y == b.y && x < b.x);
  return afterStart && beforeEnd;
}

void TChildOutputView::Draw() {
  const uint8_t normal = static_cast<uint8_t>(GetColor(1));
  const uint8_t marked = static_cast<uint8_t>(GetColor(2));
  TDrawBuffer b;
  for (int row = 0; row < size.y; ++row) {
    const int line = delta.y + row;
    b.MoveChar(0, ' ', normal, size.x);
    if (line < LineCount()) {
      DrawLine(b, line, delta.x, size.x, normal);
      if (hasBlock_)
        for (int x = 0; x < size.x; ++x)
          if (InBlock(delta.x + x, line)) b.PutAttribute(x, marked);
    }
    WriteLine(0, row, size.x, 1, b);
  }
}

void TChildOutputView::SetState(uint16_t aState, bool enable) {
  TScroller::SetState(aState, enable);
  // Gaining or losing the focus sets the cursor again from the marking state.
  if (aState & sfFocused) UpdateCursor();
}

void TChildOutputView::UpdateCursor() {
  if (marking_) {
    SetCursor(cur_.x - delta.x, cur_.y - delta.y);
    ShowCursor();
  } else {
    HideCursor();
  }
}

// Scrolls by the least amount that brings the cursor into view. In a view 80 wide at delta.x 0, a
// cursor at column 80 gives dx = 80 - 80 + 1 = 1, so it lands in the last visible column.
void TChildOutputView::MakeCursorVisible() {
  int dx = delta.x, dy = delta.y;
  if (cur_.x < dx) dx = cur_.x;
  if (cur_.x >= dx + size.x) dx = cur_.x - size.x + 1;
  if (cur_.y < dy) dy = cur_.y;
  if (cur_.y >= dy + size.y) dy = cur_.y - size.y + 1;
  ScrollTo(dx, dy);
}

void TChildOutputView::StartMarking() {
  if (marking_) return;
  marking_ = true;
  hasBlock_ = false;
  cur_ = {std::clamp(cur_.x, delta.x, delta.x + std::max(0, size.x - 1)),
          std::clamp(cur_.y, delta.y, delta.y + std::max(0, size.y - 1))};
  cur_.y = std::min(cur_.y, std::max(0, LineCount() - 1));
  UpdateCursor();
  DrawView();
}

void TChildOutputView::EndMarking() {
  marking_ = false;
  hasBlock_ = false;
  UpdateCursor();
  DrawView();
}

void TChildOutputView::MoveCursor(int x, int y, bool extend) {
  const int maxX = std::max(0, LineWidth() - 1) + 1;  // one past the widest line
  x = std::clamp(x, 0, maxX);
  y = std::clamp(y, 0, std::max(0, LineCount() - 1));
  // The first extending move fixes the anchor at the old cursor position, so this must come before
  // cur_ is overwritten. Later extending moves keep that anchor, and a plain move drops the block.
  if (extend && !hasBlock_) {
    anchor_ = cur_;
    hasBlock_ = true;
  } else if (!extend) {
    hasBlock_ = false;
  }
  cur_ = {x, y};
  MakeCursorVisible();
  UpdateCursor();
  DrawView();
}

std::vector<std::string> TChildOutputView::BlockLines() const {
  std::vector<std::string> lines;
  if (!hasBlock_) return lines;
  TPoint a = anchor_, b = cur_;
  const bool columns = BlockMode() == TBlockMode::Columns;
  if (columns) {
    a = {std::min(anchor_.x, cur_.x), std::min(anchor_.y, cur_.y)};
    b = {std::max(anchor_.x, cur_.x), std::max(anchor_.y, cur_.y)};
  } else if (b.y < a.y || (b.y == a.y && b.x < a.x)) {
    std::swap(a, b);
  }
  for (int y = a.y; y <= b.y && y < LineCount(); ++y) {
    // A line block that ends at the start of a line ends with the line before it.
    if (!columns && y == b.y && b.x == 0 && b.y > a.y) break;
    std::string text = CopyText(y);
    int from = columns || y == a.y ? a.x : 0;
    int to = columns || y == b.y ? b.x : static_cast<int>(text.size());
    // Lines can be shorter than the block. Columns 10 to 20 over a line of 6 characters give from
    // = to = 6 and thus an empty string, which keeps the row in the result; without the limit,
    // substr would throw for a start past the end.
    from = std::min(from, static_cast<int>(text.size()));
    to = std::clamp(to, from, static_cast<int>(text.size()));
    std::string part = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    while (!part.empty() && IsBlankForCopy(part.back())) part.pop_back();
    lines.push_back(std::move(part));
  }
  return lines;
}

bool TChildOutputView::CopyBlock() {
  std::vector<std::string> lines = BlockLines();
  TTextView* clipboard = ClipboardView();
  if (lines.empty() || clipboard == nullptr) return false;
  TTextStore store;
  store.FreeLines();
  for (const std::string& line : lines) {
    std::string_view cut = line;
    if (cut.size() > static_cast<size_t>(MaxLineLength)) cut = cut.substr(0, MaxLineLength);
    store.InsertLine(store.Count(), cut);
    // A failed insert leaves before ClipPut, so a partly built text does not reach the clipboard.
    if (store.Status != tsOk) return false;
  }
  return ClipPut(*clipboard, store);
}

void TChildOutputView::HandleEvent(TEvent& event) {
  TScroller::HandleEvent(event);
  if (event.what == evMouseDown && ContainsMouse(event)) {
    StartMarking();
    TPoint p = MakeLocal(event.mouse.where);
    // The press sets the cursor without extending, which drops an earlier block; the first drag
    // event then anchors the new one here. Drag positions may lie outside the view: MoveCursor
    // limits them to the content and scrolls after them.
    MoveCursor(p.x + delta.x, p.y + delta.y, false);
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
      p = MakeLocal(event.mouse.where);
      MoveCursor(p.x + delta.x, p.y + delta.y, true);
    }
    ClearEvent(event);
    return;
  }
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmProgramOutputMark: StartMarking(); break;
      case cmCancel:
        // Outside marking the command is left uncleared, so that other handlers can still take it.
        if (!marking_) return;
        EndMarking();
        break;
      case cmCopyBlock:
        if (!marking_) return;
        CopyBlock();
        break;
      default: return;
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  const TKeyCode key = event.keyDown.keyCode;
  const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
  if (!marking_) {
    // Paging keeps one line of the previous page in sight: 20 rows move by 19. The minimum of 1
    // keeps a one-row view moving.
    const int page = std::max(1, size.y - 1);
    switch (key) {
      case kbUp: ScrollTo(delta.x, delta.y - 1); break;
      case kbDown: ScrollTo(delta.x, delta.y + 1); break;
      case kbLeft: ScrollTo(delta.x - 1, delta.y); break;
      case kbRight: ScrollTo(delta.x + 1, delta.y); break;
      case kbPgUp: ScrollTo(delta.x, delta.y - page); break;
      case kbPgDn: ScrollTo(delta.x, delta.y + page); break;
      case kbHome: ScrollTo(0, delta.y); break;
      case kbEnd: ScrollTo(limit.x, delta.y); break;
      case kbCtrlPgUp:
      case kbCtrlHome: ScrollTo(0, 0); break;
      case kbCtrlPgDn:
      case kbCtrlEnd: ScrollTo(0, limit.y); break;
      case kbEnter:
      case kbCtrlM: StartMarking(); break;
      default: return;
    }
    ClearEvent(event);
    return;
  }
  const int page = std::max(1, size.y - 1);
  switch (key) {
    case kbUp: MoveCursor(cur_.x, cur_.y - 1, shift); break;
    case kbDown: MoveCursor(cur_.x, cur_.y + 1, shift); break;
    case kbLeft: MoveCursor(cur_.x - 1, cur_.y, shift); break;
    case kbRight: MoveCursor(cur_.x + 1, cur_.y, shift); break;
    case kbPgUp: MoveCursor(cur_.x, cur_.y - page, shift); break;
    case kbPgDn: MoveCursor(cur_.x, cur_.y + page, shift); break;
    case kbHome: MoveCursor(0, cur_.y, shift); break;
    case kbEnd: {
      // End goes behind the last character that is not blank for copying, not to the full content
      // width, so padded lines end where their text does.
      std::string text = CopyText(cur_.y);
      while (!text.empty() && IsBlankForCopy(text.back())) text.pop_back();
      MoveCursor(static_cast<int>(text.size()), cur_.y, shift);
      break;
    }
    case kbCtrlPgUp:
    case kbCtrlHome: MoveCursor(0, 0, shift); break;
    case kbCtrlPgDn:
    case kbCtrlEnd: MoveCursor(0, LineCount() - 1, shift); break;
    // Copying leaves the marking and the block as they are; Esc ends both.
    case kbCtrlIns: CopyBlock(); break;
    case kbEsc: EndMarking(); break;
    default: return;
  }
  ClearEvent(event);
}

}  // namespace quill

#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {

namespace {

int gOpenOutputWindows = 0;

}  // namespace

TChildOutputWindow::TChildOutputWindow(const TRect& bounds) : TWindow(bounds, "", wnNoNumber) {
  ++gOpenOutputWindows;
  options |= ofTileable;
  helpCtx = hcProgramOutput;
}

// Delegates to the bounds constructor, which counts the window, so it must not be counted again
// here. The interior that make returns is used at once and may not be null.
TChildOutputWindow::TChildOutputWindow(
    std::string_view windowTitle, int contentRows,
    const std::function<TChildOutputView*(const TRect&, TScrollBar*, TScrollBar*)>& make)
    : TChildOutputWindow(DefaultBounds(contentRows)) {
  title = std::string(windowTitle);
  hScrollBar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  vScrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TRect r = GetExtent();
  r.Grow(-1, -1);
  interior = make(r, hScrollBar, vScrollBar);
  Insert(interior);
  interior->Refresh();
}

TChildOutputWindow::~TChildOutputWindow() {
  --gOpenOutputWindows;
}

int TChildOutputWindow::OpenCount() {
  return gOpenOutputWindows;
}

const TPalette* TChildOutputWindow::GetPalette() const {
  // Static, because callers receive a pointer to it that has to stay valid after the return.
  static const TPalette kDosWindow("\x40\x41\x42\x43\x44\x45\x46\x47", 8);
  return &kDosWindow;
}

TRect TChildOutputWindow::DefaultBounds(int contentRows) {
  int width = 80, height = 23;
  if (TProgram::deskTop != nullptr) {
    width = TProgram::deskTop->size.x;
    height = TProgram::deskTop->size.y;
  }
  // Two rows are added for the frame. On a desktop 23 rows high, 10 content rows give 12, 25 give
  // 23, and empty content still gets 4.
  height = std::max(4, std::min(height, contentRows + 2));
  return TRect(0, 0, width, height);
}

void TChildOutputWindow::HandleEvent(TEvent& event) {
  // The interior is refreshed without clearing the event, so the broadcast goes on to other open
  // output windows. A window whose interior has not been set yet skips this.
  if (event.what == evBroadcast && event.message.command == cmProgramFinished &&
      interior != nullptr)
    interior->Refresh();
  TWindow::HandleEvent(event);
}

}  // namespace quill
