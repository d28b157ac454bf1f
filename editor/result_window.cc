/*
 * Shows a TSearchResultList in a window at the bottom of the desktop and leads from an entry to
 * its place in the text. Keys, list commands and item selection all end in ShowEntry, which finds
 * the text window by file name or has it opened, then sends it the line and column as commands. In
 * the other direction, cmTextChanged broadcasts pass through the viewer into the list's
 * FollowTextChange. ListChanged has to run after the number of entries changes, so that range and
 * focus fit the list again.
 */
#include "editor/result_window.h"

#include <algorithm>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/message_box.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/window_title.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/draw_buffer.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// Window entries 6 (normal text) and 7 (selected text) of the result window's palette.
const TPalette kViewerPalette("\x06\x06\x07\x07\x06", 5);
// The search display block of the application palette (160..167).
const TPalette kWindowPalette("\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7", 8);

constexpr int kResultRows = 7;
constexpr int kMaxIndent = 255;

// Opens a text window for name through the program (cmOpenFile), or over the desktop when
// no program answers.
void RequestTextWindow(const std::string& name) {
  std::string copy = name;
  if (TProgram::application) {
    // The event carries a pointer to the local string, which works because HandleEvent is called
    // directly and not queued. An event that comes back as evNothing has been dealt with, so the
    // fallback is skipped.
    TEvent e = TEvent::Command(cmOpenFile, &copy);
    TProgram::application->HandleEvent(e);
    if (e.what == evNothing) return;
  }
  if (TTextView::OpenMarkerFile) TTextView::OpenMarkerFile(copy);
}

void SendToView(TTextWindow& w, uint16_t command, int value) {
  TEvent e = TEvent::Command(command);
  e.message.infoLong = value;
  if (w.View) w.View->HandleEvent(e);
}

}  // namespace

// Names are compared byte for byte, so an entry finds its window only when both spell the file
// alike. Clipboard windows and an empty name never match.
TTextWindow* FindTextWindowOf(std::string_view fileName) {
  if (!TProgram::deskTop || fileName.empty()) return nullptr;
  for (TView* v : TProgram::deskTop->SubViews()) {
    auto* w = dynamic_cast<TTextWindow*>(v);
    if (w && !w->IsClipboard && w->View && w->View->Store && w->View->FileName() == fileName)
      return w;
  }
  return nullptr;
}

// The viewer takes ownership of list. A null pointer is replaced by an empty list, so list_ is
// never null and the other methods use it without a test.
TSearchResultViewer::TSearchResultViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                                         TScrollBar* aVScrollBar, TSearchResultList* list)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), list_(list) {
  helpCtx = hcSearchResults;
  growMode = gfGrowHiX | gfGrowHiY;
  if (!list_) list_ = std::make_unique<TSearchResultList>();
  if (hScrollBar) hScrollBar->SetParams(0, 0, kMaxIndent, std::max(1, size.x / 4), 1);
  ListChanged();
}

TSearchResultViewer::~TSearchResultViewer() = default;

const TPalette* TSearchResultViewer::GetPalette() const {
  return &kViewerPalette;
}

void TSearchResultViewer::SetList(TSearchResultList* list) {
  list_.reset(list ? list : new TSearchResultList);
  // Reset before ListChanged, so that a position in the old list is not carried over to the new
  // one.
  focused = topItem = 0;
  ListChanged();
}

void TSearchResultViewer::ListChanged() {
  SetRange(list_->Count());
  // When entries have gone from under the focus, it moves to the last one left; an empty list has
  // nothing to focus.
  if (range > 0 && focused >= range) FocusItemNum(range - 1);
}

std::string TSearchResultViewer::GetText(int item, int maxLen) const {
  if (item < 0 || item >= list_->Count()) return {};
  const std::string entry = list_->TextAt(item);
  std::string_view file;
  int line = 0;
  std::string text;
  // Only the file name is replaced by its display form. Everything from the "(" on is taken from
  // the stored entry unchanged.
  if (SplitResultKey(entry, file, line))
    text = DisplayName(file, currentDir_) + entry.substr(file.size());
  else
    text = entry;
  if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<size_t>(std::max(0, maxLen)));
  return text;
}

void TSearchResultViewer::Draw() {
  // Read once per drawing, so that GetText need not ask for the directory again for each row.
  currentDir_ = CurrentDirectory();
  const auto normal = static_cast<uint8_t>(GetColor(1));
  const auto selected = static_cast<uint8_t>(GetColor(3));
  for (int row = 0; row < size.y; ++row) {
    const int item = topItem + row;
    TDrawBuffer b;
    uint8_t color = normal;
    if (item < range && item == focused) {
      color = selected;
      SetCursor(1, row);
    }
    // Blanks the whole row first, also below the last entry, so that no old text remains there.
    b.MoveChar(0, ' ', color, size.x);
    if (item < range) {
      const std::string text = GetText(item, 255 + kMaxIndent);
      if (indent < static_cast<int>(text.size()))
        b.MoveStr(1,
                  std::string_view(text).substr(static_cast<size_t>(indent),
                                                static_cast<size_t>(std::max(0, size.x - 1))),
                  color);
    }
    WriteLine(0, row, size.x, 1, b);
  }
}

void TSearchResultViewer::SelectItem(int item) {
  ShowEntry(item, TResultActivate::No);
}

// True means that a text window for the entry was found and shown, even when its line no longer
// exists. The callers in this class do not use the result.
bool TSearchResultViewer::ShowEntry(int index, TResultActivate activate) {
  if (index < 0 || index >= list_->Count()) return false;
  const TResultEntry e = list_->EntryAt(index);
  TTextWindow* w = FindTextWindowOf(e.file);
  if (!w) {
    RequestTextWindow(e.file);
    // The request returns nothing, so the window is searched for again; it is still missing when
    // the file could not be opened.
    w = FindTextWindowOf(e.file);
  }
  if (!w) return false;
  if (w->GetState(sfMinimized)) w->SetState(sfMinimized, false);
  if (!w->GetState(sfVisible)) w->Show();
  TView* resultWindow = owner;
  // Without activation the text goes directly behind the result window, which stays in front. That
  // order exists only between views of the same owner, so otherwise the text window is selected.
  if (activate == TResultActivate::Yes || !resultWindow || resultWindow->owner != w->owner) {
    w->Select();
  } else if (resultWindow->Next() != w) {
    w->PutInFrontOf(resultWindow->Next());
  }
  if (e.line > 0 && w->View && e.line > w->View->LineCount()) {
    // The text is shorter now (its file changed on disk, say).
    MessageBox("Zeile %d gibt es in %s nicht mehr.",
               {THintParam(static_cast<long long>(e.line)),
                THintParam(DisplayName(e.file, CurrentDirectory()))},
               mfInformation | mfOKButton);
    return true;
  }
  // The line goes first because the column counts within it. An entry with column 0 sends no
  // column command.
  if (e.line > 0) SendToView(*w, cmGotoLine, e.line);
  if (e.column > 0) SendToView(*w, cmGotoColumn, e.column);
  return true;
}

void TSearchResultViewer::HandleEvent(TEvent& event) {
  // With an empty list both keys fall through to TListViewer, whereas the two list commands below
  // are cleared even then.
  if (event.what == evKeyDown && range > 0) {
    if (event.keyDown.keyCode == kbEnter) {
      ShowEntry(focused, TResultActivate::No);
      ClearEvent(event);
      return;
    }
    if (event.keyDown.keyCode == kbSpace) {
      ShowEntry(focused, TResultActivate::Yes);
      ClearEvent(event);
      return;
    }
  }
  if (event.what == evCommand &&
      (event.message.command == cmListEdit || event.message.command == cmListGoto)) {
    if (range > 0)
      ShowEntry(focused,
                event.message.command == cmListGoto ? TResultActivate::Yes : TResultActivate::No);
    ClearEvent(event);
    return;
  }
  if (event.what == evBroadcast && event.message.command == cmTextChanged) {
    const auto* info = static_cast<const TTextChangedInfo*>(event.message.infoPtr);
    // The broadcast counts lines from 0 and the list from 1, hence the + 1. The event is not
    // cleared, so other views can follow the same change.
    if (info && info->store &&
        list_->FollowTextChange(info->store->FileName, info->line + 1, info->column,
                                info->lineDelta, info->columnDelta)) {
      ListChanged();
      DrawView();
    }
    return;
  }
  TListViewer::HandleEvent(event);
}

TSearchResultWindow::TSearchResultWindow(const TRect& bounds) : TWindow(bounds, "", wnNoNumber) {
  flags = wfMove | wfGrow | wfClose | wfZoom;
  helpCtx = hcSearchResults;
  // The top edge moves along with the bottom one, so the window keeps its height and stays at the
  // bottom when the desktop is resized.
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

TSearchResultWindow::TSearchResultWindow(const TRect& bounds, std::string_view aTitle,
                                         TSearchResultList* list)
    : TSearchResultWindow(bounds) {
  title = std::string(aTitle);
  HScrollBar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  VScrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TRect r = GetExtent();
  r.Grow(-1, -1);
  Viewer = new TSearchResultViewer(r, HScrollBar, VScrollBar, list);
  Insert(Viewer);
}

const TPalette* TSearchResultWindow::GetPalette() const {
  return &kWindowPalette;
}

void TSearchResultWindow::HandleEvent(TEvent& event) {
  if (event.what == evCommand && event.message.command == cmTileBottomQuery) {
    // A visible window answers with its top row; a hidden one leaves the event as it came, so that
    // it takes no part in the tiling.
    if (GetState(sfVisible)) {
      event.message.infoLong = origin.y;
      ClearEvent(event);
    }
    return;
  }
  TWindow::HandleEvent(event);
}

TRect ResultWindowBounds() {
  TRect r = TProgram::deskTop ? TProgram::deskTop->GetExtent() : TRect(0, 0, 80, 23);
  // On a desktop of 23 rows the window starts at row 16 and takes the last seven. A desktop with
  // fewer than seven rows is filled from its top.
  r.a.y = std::max(r.a.y, r.b.y - kResultRows);
  return r;
}

TSearchResultWindow* OpenResultWindow(std::string_view title, TSearchResultList* list) {
  if (!TProgram::deskTop) {
    // The list belongs to this function from the call on: it is deleted here without a desktop,
    // and otherwise handed to the viewer. A caller must not free it itself.
    delete list;
    return nullptr;
  }
  auto* w = new TSearchResultWindow(ResultWindowBounds(), title, list);
  if (TProgram::application && !TProgram::application->ValidView(w)) return nullptr;
  TProgram::deskTop->Insert(w);
  w->Select();
  return w;
}

}  // namespace quill
