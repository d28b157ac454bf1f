/*
 * Gives an input line a drop-down list of its earlier entries. THistory watches the linked line:
 * Down or a click opens a modal THistoryWindow, and losing the focus or a record broadcast stores
 * the text. The window's viewer reads the entries from the history store by id and ends the modal
 * run with cmOK or cmCancel; on cmOK, OpenList copies the focused entry into the line.
 */
#include "textui/history.h"

#include <algorithm>
#include <memory>

#include "textui/input_line.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

const TPalette kHistoryPalette("\x16\x17", 2);
const TPalette kHistoryViewerPalette("\x06\x06\x07\x06\x06", 5);
const TPalette kHistoryWindowPalette("\x13\x13\x15\x18\x19\x13\x14", 7);

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
  // Post-processing lets this view see the Down key while the input line has the focus; the
  // broadcast mask is needed for the recording in HandleEvent.
  options |= ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette* THistory::GetPalette() const {
  return &kHistoryPalette;
}

void THistory::Draw() {
  TDrawBuffer b;
  b.MoveCStr(0, "\xDE~\x19~\xDD", GetColor(0x0102));
  WriteLine(0, 0, size.x, size.y, b);
}

bool THistory::OpenList() {
  if (!link || !owner || !link->Focus()) return false;
  // Recorded before the window is built, so the current text, unless empty, is entry 0 of the
  // list.
  HistoryAdd(historyId, link->Text());
  TRect r = link->GetBounds();
  // A line at (10,5)-(30,6) gives (9,4)-(31,13), and (9,4)-(31,12) after the last step: 22 wide
  // and 8 high, unless the owner's extent cuts it shorter.
  r.a.x -= 1;
  r.b.x += 1;
  r.a.y -= 1;
  r.b.y += 7;
  TRect limits = owner->GetExtent();
  r.Intersect(limits);
  r.b.y -= 1;
  if (r.Height() < 3 || r.Width() < 6) return false;
  auto w = std::make_unique<THistoryWindow>(r, historyId);
  // w keeps ownership during the modal run, because GetSelection still needs the window and its
  // viewer afterwards.
  uint16_t c = owner->ExecView(w.get());
  bool taken = false;
  // Enter in an empty list also returns cmOK; the count test keeps the line's text from being
  // replaced by an empty string.
  if (c == cmOK && HistoryCount(historyId) > 0) {
    link->SetText(w->GetSelection());
    link->SelectAll(true);
    taken = true;
  }
  return taken;
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!link) return;
  bool open =
      event.what == evMouseDown ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link->GetState(sfFocused));
  if (open) {
    ClearEvent(event);
    OpenList();
    return;
  }
  if (event.what == evBroadcast &&
      ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
       event.message.command == cmRecordHistory)) {
    HistoryAdd(historyId, link->Text());
  }
}

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                               TScrollBar* aVScrollBar, uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
  SetRange(HistoryCount(historyId));
  if (range > 1) FocusItem(1);  // the newest entry is what the line already shows
  // The range allows three columns beyond the longest entry: 40 characters in a view 20 wide
  // scroll up to 23.
  if (hScrollBar) hScrollBar->SetRange(0, std::max(0, HistoryWidth() - size.x + 3));
}

const TPalette* THistoryViewer::GetPalette() const {
  return &kHistoryViewerPalette;
}

std::string THistoryViewer::GetText(int item, int maxLen) const {
  // A negative maxLen is raised to 0, as it would turn into a huge count when cast to size_t.
  return HistoryStr(historyId, item).substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

int THistoryViewer::HistoryWidth() const {
  int width = 0;
  for (int i = 0; i < range; ++i)
    width = std::max(width, static_cast<int>(HistoryStr(historyId, i).size()));
  return width;
}

void THistoryViewer::HandleEvent(TEvent& event) {
  if ((event.what == evMouseDown && event.mouse.doubleClick) ||
      (event.what == evKeyDown &&
       (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbGrayEnter))) {
    // The list handles the double click first, so that the clicked entry is the focused one when
    // the window ends; for Enter the focus already stands.
    if (event.what == evMouseDown) TListViewer::HandleEvent(event);
    EndModal(cmOK);
    ClearEvent(event);
    return;
  }
  if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
      (event.what == evCommand && event.message.command == cmCancel)) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
  // Replaces the flags TWindow set, leaving only the close box.
  flags = wfClose;
  TRect r = GetExtent();
  r.Grow(-1, -1);
  TScrollBar* vbar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TScrollBar* hbar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  viewer = new THistoryViewer(r, hbar, vbar, historyId);
  Insert(viewer);
}

const TPalette* THistoryWindow::GetPalette() const {
  return &kHistoryWindowPalette;
}

std::string THistoryWindow::GetSelection() const {
  // focused counts from the newest entry, as HistoryStr does, so it needs no conversion.
  return viewer ? HistoryStr(viewer->historyId, viewer->focused) : std::string();
}

}  // namespace quill
