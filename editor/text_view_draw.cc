// Drawing of the text view: the rows, the cursor, the scroll bars and the indicator.
#include <algorithm>

#include "common/options.h"
#include "editor/text_indicator.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "storage/text_store.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// Paints the text view from a cache of finished cells. BuildRow turns one text line into coloured
// cells, Draw fills rowCache_ with them and writes it to the screen in one piece, and DrawRow
// replaces a single row in both. UpdateView picks the cheapest way from RedrawMode: a full Draw,
// the rows just edited, or only cursor, scroll bars and indicator. The cache may be reused only
// while place, size and left column are unchanged, which ScrollCache and the cacheWidth_ group
// record.
constexpr char kEofText[] = "********  Dateiende  ********";

// Text lines per printed page (header and footer take two lines each).
int PrintableLines() {
  const TPrinterSettings& p = Options().Printer;
  int n = p.LinesPerPage;
  // Each mask costs two lines however many of its bits are set: 60 lines per page with bits from
  // both leave 56.
  if (p.HeaderFooterItems & 0x2A) n -= 2;
  if (p.HeaderFooterItems & 0x15) n -= 2;
  return n;
}

bool InBlock(const TTextViewState& s, bool columns, int line, int col) {
  if (!s.BlockShown) return false;
  if (columns)
    return line >= s.BlockBegin.line && line <= s.BlockEnd.line && col >= s.BlockBegin.col &&
           col < s.BlockEnd.col;
  const TTextPos p{line, col};
  return !(p < s.BlockBegin) && p < s.BlockEnd;
}

}  // namespace

void TTextView::BuildRow(int line, TCell* cells, int width) {
  const int count = LineCount();
  std::string s;
  bool special = false;
  if (line <= count) {
    s = Line(line);
  } else if (line == count + 1 && Options().Editor.MarkEof) {
    s = kEofText;
    special = true;
  }
  const int lines = PrintableLines();
  // The test for lines > 0 must come before the remainder: a small page whose header and footer
  // use it up would otherwise divide by zero.
  if (Options().Editor.PageEndColour && lines > 0 && line <= count && line % lines == 0)
    special = true;
  const uint8_t normal = static_cast<uint8_t>(GetColor(special ? 5 : 1));
  const uint8_t marked = static_cast<uint8_t>(GetColor(special ? 6 : 2));
  const bool columns = BlockMode() == TBlockMode::Columns;
  const bool foundHere = Found.shown && Found.line == line;
  const bool errorRow = ErrorLineShown && ErrorLine == line;
  const uint8_t errorAttr = static_cast<uint8_t>(GetColor(4));
  for (int x = 0; x < width; ++x) {
    const int col = LeftCol + x;
    const size_t i = static_cast<size_t>(col - 1);
    uint8_t ch = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
    if (ch == 0) ch = ' ';
    // On the line of a find hit the block colouring gives way to the hit.
    bool inMark =
        foundHere ? (col >= Found.col && col < Found.endCol) : InBlock(*this, columns, line, col);
    cells[x].ch = ch;
    cells[x].attr = errorRow ? errorAttr : (inMark ? marked : normal);
  }
  if (Options().Editor.LineEndColour && line <= count && !errorRow) {
    // The cell just after the last character: 10 characters with LeftCol 1 give x = 10, and with
    // LeftCol 12 give -1, which is off the screen.
    const int end = static_cast<int>(s.size()) - LeftCol + 1;
    if (end >= 0 && end < width)
      cells[end].attr =
          static_cast<uint8_t>(GetColor(cells[end].attr == normal && !special ? 5 : 6));
  }
}

void TTextView::DrawRow(int row) {
  const int off = TextRowOffset();
  // UpdateView passes rows without checking, so a line scrolled out of view ends here.
  if (row < 0 || row >= TextRows()) return;
  const int w = std::min(size.x, TDrawBuffer::kMaxWidth);
  if (w == cacheWidth_ && TextRows() == cacheHeight_ && off == cacheOffset_ &&
      rowCache_.size() == static_cast<size_t>(w) * cacheHeight_) {
    // Keep the rows of the last complete draw in step with the screen.
    TCell* cells = &rowCache_[static_cast<size_t>(w) * row];
    BuildRow(TopLine + row, cells, w);
    WriteBuf(0, row + off, w, 1, cells);
    return;
  }
  TDrawBuffer b;
  BuildRow(TopLine + row, &b[0], w);
  WriteBuf(0, row + off, w, 1, b);
}

void TTextView::Draw() {
  const int w = std::min(size.x, TDrawBuffer::kMaxWidth);
  const int off = TextRowOffset();
  const int h = size.y > 0 ? TextRows() : 0;
  if (MessageRowHere() && w > 0) {
    TDrawBuffer m;
    const uint8_t color = static_cast<uint8_t>(GetColor(3));
    const std::string& text = MessageRowText();
    m.MoveChar(0, ' ', color, w);
    m.MoveStr(0, std::string_view(text).substr(0, static_cast<size_t>(w)), color);
    WriteLine(0, MessageRowY(), w, 1, m);
  }
  const TPoint place = MakeGlobal({0, off});
  const TScrollCache& c = ScrollCache;
  const bool samePlace = c.x == place.x && c.y == place.y && c.width == w && c.height == h &&
                         c.leftCol == LeftCol && cacheWidth_ == w && cacheHeight_ == h &&
                         cacheOffset_ == off;
  const int shift = TopLine - c.topLine;
  // A pending rmAll means cached rows may hold old text or colours, so they are not shifted even
  // for a one-line scroll.
  const bool oneRow = samePlace && (shift == 1 || shift == -1) && !(RedrawMode & rmAll);
  rowCache_.resize(static_cast<size_t>(w) * h);
  if (oneRow) {
    // The view moved by one line: the rows move, only the new row is built.
    const size_t rowLen = static_cast<size_t>(w);
    if (shift == 1) {
      // With h = 20, rows 1 to 19 move up to 0 to 18 and only row 19 is built. The other direction
      // needs move_backward, since source and destination overlap.
      std::move(rowCache_.begin() + static_cast<long>(rowLen), rowCache_.end(), rowCache_.begin());
      BuildRow(TopLine + h - 1, &rowCache_[rowLen * (h - 1)], w);
    } else {
      std::move_backward(rowCache_.begin(), rowCache_.end() - static_cast<long>(rowLen),
                         rowCache_.end());
      BuildRow(TopLine, &rowCache_[0], w);
    }
  } else {
    for (int y = 0; y < h; ++y) BuildRow(TopLine + y, &rowCache_[static_cast<size_t>(w) * y], w);
  }
  if (w > 0 && h > 0) WriteBuf(0, off, w, h, rowCache_.data());
  ScrollCache = {place.x, place.y, w, h, LeftCol, TopLine};
  cacheWidth_ = w;
  cacheHeight_ = h;
  cacheOffset_ = off;
  drawnCursorLine_ = CurLine;
  RedrawMode = rmNone;  // everything is on the screen now
  SetCursor(CurCol - LeftCol, CurLine - TopLine + off);
  UpdateScrollBars();
  UpdateIndicator();
}

void TTextView::UpdateView() {
  if (!TTextViewState::Valid) return;
  if (UpdatesHeld) {
    RedrawMode = rmAll;  // the whole view is drawn again when the hold ends
    return;
  }
  const uint8_t mode = RedrawMode;
  RedrawMode = rmNone;
  if (mode & (rmAll | rmScrolled)) {
    if (mode & rmAll) RedrawMode = rmAll;  // Draw reads it: no row may be reused
    DrawView();
    // Needed as well as the reset in Draw, which has no effect if DrawView does not get to draw.
    RedrawMode = rmNone;
  } else {
    if (mode & rmCursorLine) {
      // The rows of the line just written and of the cursor line.
      const int rows[2] = {WorkLineNo - TopLine, CurLine - TopLine};
      for (int row : rows) DrawRow(row);
    }
    SetCursor(CurCol - LeftCol, CurLine - TopLine + TextRowOffset());
    UpdateScrollBars();
    UpdateIndicator();
  }
  if (Store && Store->RefCount >= 2) RefreshTwinTitles();
}

void TTextView::UpdateScrollBars() {
  const int count = LineCount();
  const int h = TextRows(), w = std::max(1, size.x);
  if (VScrollBar) {
    // A text of 5 lines in 20 rows gets a page of 4, which matches its range of 0 to 4. Bar values
    // are line numbers less one, and HandleBroadcast adds the one back.
    const int page = count < h ? std::max(1, count - 1) : h;
    VScrollBar->SetParams(TopLine - 1, 0, std::max(0, count - 1), page, 1);
  }
  if (HScrollBar)
    HScrollBar->SetParams(LeftCol - 1, 0, std::max(0, kMaxViewCol - w), std::max(1, w / 2), 1);
}

void TTextView::UpdateIndicator() {
  if (Indicator && Store) Indicator->SetValue(CurLine, CurCol, Store->Modified, LineDraw);
}

void TTextView::RefreshTwinTitles() {
  if (auto* w = dynamic_cast<TTextWindow*>(owner)) w->UpdateTitle();
  for (TTextWindow* w : TextWindowsOf(Store)) w->UpdateTitle();
}

}  // namespace quill
