/*
 * Opens, shares and releases the text store behind a view, and keeps the cursor line in a padded
 * working copy. OpenFile first looks for a live view of the same file and shares its store by
 * raising RefCount, otherwise it loads a new one. Detach gives the reference up, and the last
 * holder deletes the store. LoadWorkLine fills the working copy and StoreWorkLine writes it back,
 * which must happen before the next load overwrites it.
 */
#include "editor/text_view.h"

#include <algorithm>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/program_context.h"
#include "editor/line_limit.h"
#include "editor/markers.h"
#include "editor/text_indicator.h"
#include "editor/window_title.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {

int TTextView::OpenViews = 0;
TTextView* TTextView::LastActive = nullptr;
bool TTextView::UpdatesHeld = false;
TTextView* TTextView::CommandView = nullptr;
std::function<TTextWindow*(const std::string&)> TTextView::OpenMarkerFile;

namespace {
std::vector<TTextView*>& LiveViews() {
  static std::vector<TTextView*> views;
  return views;
}
}  // namespace

const std::vector<TTextView*>& TTextView::AllViews() {
  return LiveViews();
}

namespace {

struct TEditorStateSlot {
  TEditorState value{Options().Editor.InsertMode, false};
};

}  // namespace

// The state belongs to the program context and not to a view, so switching the insert mode in one
// view applies to the others as well.
TEditorState& EditorState() {
  return Context().Service<TEditorStateSlot>().value;
}

namespace {

// The name a view keeps for its text: expanded, at most 79 characters, no trailing dot.
std::string NormalisedName(const std::string& fileName) {
  // The clipboard name is no path and must stay unchanged, because OpenFile compares against it.
  if (fileName == kClipboardName) return fileName;
  std::string name = ExpandPath(fileName);
  // "README." becomes "README", while ".." and a path ending in "/." keep their dot because there
  // it names a directory.
  if (name.size() > 1 && name.back() == '.' && name[name.size() - 2] != '.' &&
      name[name.size() - 2] != '/')
    name.pop_back();
  return name;
}

}  // namespace

TTextView::TTextView(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable;
  eventMask |= evBroadcast | evMouseMove | evMouseAuto | evMouseUp | evMouseWheel;
  growMode = gfGrowHiX | gfGrowHiY;
  helpCtx = hcTextView;
  WorkLine.assign(kMaxViewCol, ' ');
  // Registered here, in the constructor both ways of creation pass through, so that views read
  // from a stream are found too.
  LiveViews().push_back(this);
}

TTextView::TTextView(const TRect& bounds, const std::string& fileName, TScrollBar* vScrollBar,
                     TScrollBar* hScrollBar, TTextIndicator* indicator)
    : TTextView(bounds) {
  VScrollBar = vScrollBar;
  HScrollBar = hScrollBar;
  Indicator = indicator;
  // Every window opened starts in the insert mode the options give.
  EditorState().InsertMode = Options().Editor.InsertMode;
  // A failed opening does not stop the construction; the caller learns of it through
  // Valid(cmValid).
  OpenFile(fileName);
  SetCursorShape();
  ShowCursor();
}

TTextView::~TTextView() {
  auto& live = LiveViews();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Closing a window of the message row's file ends the row.
  if (MessageRowHere()) HideMessageRow();
  // FileName() answers from the store, so the store is released only after the message row has
  // been dealt with.
  Detach();
  if (LastActive == this) LastActive = nullptr;
  if (CommandView == this) CommandView = nullptr;
}

// Does not count the reference: OpenFile raises RefCount itself before it attaches a shared store.
void TTextView::Attach(TTextStore* store) {
  Store = store;
  TTextViewState::Valid = store != nullptr;
}

void TTextView::Detach() {
  if (!Store) return;
  TTextStore* s = Store;
  Store = nullptr;
  // OpenViews counts views that have a store, which is why a view without one returns above.
  // OpenFile raises it again on success.
  --OpenViews;
  // With two views on a store, the first to leave lowers the count from 2 to 1 and the second
  // deletes the store.
  if (s->RefCount > 1)
    --s->RefCount;
  else
    delete s;
}

bool TTextView::OpenFile(const std::string& fileName, TOpenReport report) {
  const std::string name = NormalisedName(fileName);
  if (name.size() > 255) {
    // A cut name must never be opened or written.
    EditorMessage(
        "Fehler beim \x99"
        "ffnen von " +
            name + "!",
        mfError | mfOKButton);
    // This exit comes before Detach, so a text the view already shows stays attached although
    // Valid becomes false.
    TTextViewState::Valid = false;
    return false;
  }
  Detach();
  TTextView* other = nullptr;
  if (name != kClipboardName) {
    // The view has no store at this point, so FileName() returns this name while the broadcast
    // asks the other views about it.
    openingName_ = name;
    if (TProgram::deskTop)
      other =
          static_cast<TTextView*>(Message(TProgram::deskTop, evBroadcast, cmFindTextView, this));
    openingName_.clear();
    // A view already on the desktop can receive its own broadcast and answer it.
    if (other == this) other = nullptr;
    // Views not on the desktop yet (a desktop being read) share their stores too.
    for (TTextView* v : LiveViews())
      if (!other && v != this && v->Store && v->Store->FileName == name) other = v;
  }
  if (other && other->Store) {
    ++other->Store->RefCount;
    Attach(other->Store);
  } else {
    // The unique_ptr owns the store until release() hands it to the view, so a failed load leaves
    // nothing behind.
    auto store = std::make_unique<TTextStore>(10, 10);
    if (name == kClipboardName)
      store->FileName = name;
    else
      store->LoadFromFile(name);
    if (store->Status == tsNoMemory || store->Status == tsReadError || !store->Valid) {
      // The status is copied because the store is gone before the message is shown. Too many lines
      // is not tested for above and arrives here only through the store's Valid being false.
      const bool readError = store->Status == tsReadError;
      const bool tooLong = store->Status == tsTooManyLines;
      store->FreeLines();
      store.reset();
      TTextViewState::Valid = false;
      if (tooLong)
        ReportFileTooLong(name);
      else if (readError)
        EditorMessage(
            "Fehler beim \x99"
            "ffnen von " +
                name + "!",
            mfError | mfOKButton);
      else if (report == TOpenReport::Loading)
        EditorMessage("Zu wenig Speicher, um " + name +
                          " zu \x94"
                          "ffnen!",
                      mfError | mfOKButton);
      else
        ReportOutOfMemory();
      return false;
    }
    // Any other status on a valid store does not prevent the opening and is cleared here.
    store->Status = tsOk;
    Attach(store.release());
  }
  ++OpenViews;
  // The cursor is set before LoadWorkLine and FetchLine, since both read the line CurLine names.
  CurLine = CurCol = TopLine = LeftCol = 1;
  DesiredCol = 1;
  BlockShown = false;
  Found.shown = false;
  LoadWorkLine();
  FetchLine();
  RedrawMode = rmAll;
  return true;
}

const std::string& TTextView::FileName() const {
  return Store ? Store->FileName : openingName_;
}

int TTextView::LineCount() const {
  return Store ? Store->Count() : 0;
}

std::string TTextView::Line(int line) const {
  if (!Store) return {};
  // Views count lines from 1 and the store from 0.
  return Store->GetLine(line - 1);
}

void TTextView::LoadWorkLine() {
  WorkLine = Line(CurLine);
  // The length is taken before the padding: "abc" gives a WorkLen of 3, followed by blanks up to
  // kMaxViewCol.
  WorkLen = static_cast<int>(WorkLine.size());
  WorkLine.resize(kMaxViewCol, ' ');
  // Remembered separately so that StoreWorkLine still writes to the right line after CurLine has
  // moved.
  WorkLineNo = CurLine;
}

void TTextView::FetchLine() {
  OrigLine = Line(CurLine);
  FetchCol = CurCol;
  LineTouched = false;
}

bool TTextView::StoreWorkLine() {
  // The line may no longer exist if the text has become shorter since it was loaded.
  if (!Store || WorkLineNo < 1 || WorkLineNo > LineCount()) return false;
  // Blanks at the end are padding or typed blanks and are dropped either way: "ab  " with a
  // WorkLen of 4 is stored as "ab".
  std::string s = WorkLine.substr(0, static_cast<size_t>(std::clamp(WorkLen, 0, kMaxViewCol)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s == Store->GetLine(WorkLineNo - 1)) return false;
  Store->ReplaceLine(WorkLineNo - 1, s);
  LineTouched = true;
  return true;
}

TCursorContext TTextView::CursorContext() const {
  TCursorContext c;
  c.width = std::max(1, size.x);
  c.height = TextRows();
  c.cursorInText = Options().Editor.CursorInText;
  c.columnBlocks = BlockMode() == TBlockMode::Columns;
  return c;
}

TVisibleArea TTextView::VisibleArea() const {
  TRect clip = GetClipRect();
  // An empty area is returned both when nothing of the view can be seen and when all of it can;
  // only a partly covered view gives real limits.
  if (clip.IsEmpty() || clip == GetExtent()) return {};
  // In text rows: the message row is not part of them.
  const int off = TextRowOffset();
  // With 20 rows and the message row on top, clip rows 5 to 20 become text rows 4 to 19. With the
  // message row at the bottom the start stays 5 and the end is cut to 19.
  return {clip.a.x, std::max(0, clip.a.y - off), clip.b.x,
          std::max(1, std::min(clip.b.y - off, TextRows()))};
}

void TTextView::KeepCursorVisible() {
  // The qualifier is needed because the member of the same name hides the free function.
  quill::KeepCursorVisible(*this, CursorContext(), VisibleArea());
}

void TTextView::CenterCursor() {
  CenterCursorIn(*this, CursorContext(), VisibleArea());
}

void TTextView::SetCursorShape() {
  // Overwriting normally shows the block cursor and inserting the normal one; the BlockCursor
  // option swaps the two.
  bool block = !EditorState().InsertMode;
  if (Options().Editor.BlockCursor) block = !block;
  if (block)
    BlockCursor();
  else
    NormalCursor();
}

void TTextView::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if ((aState & sfSelected) && enable) {
    LastActive = this;
    ErrorLineShown = false;
    HideMessageRow();
    // The insert mode is shared, so a view in line drawing puts its own saved mode back when it is
    // selected.
    if (LineDraw) EditorState().InsertMode = SavedInsert;
  }
  if (aState & (sfActive | sfSelected)) UpdateIndicator();
}

// Answers two kinds of question: cmValid asks whether the text could be opened, and a command from
// BlockCommands whether a block is shown. Other commands are accepted.
bool TTextView::Valid(uint16_t command) {
  if (command == cmValid) return TTextViewState::Valid;
  // The block commands need a marked block.
  for (TCommand c : BlockCommands)
    if (c == command) return BlockShown;
  return true;
}

const TPalette* TTextView::GetPalette() const {
  static const TPalette palette("\x06\x07\x09\x08\x0A\x0B", 6);
  return &palette;
}

uint16_t TTextView::GetHelpCtx() {
  // A result of 0 means no hint for the pending prefix, and the view's ordinary help context
  // applies.
  if (const uint16_t hint = PrefixHintContext(prefix_)) return hint;
  return TView::GetHelpCtx();
}

TPickEntry TTextView::GetPosition() const {
  TPickEntry e;
  e.FileName = FileName();
  e.CurCol = static_cast<uint16_t>(CurCol);
  e.CurLine = static_cast<uint16_t>(CurLine);
  e.LeftCol = static_cast<uint16_t>(LeftCol);
  e.TopLine = static_cast<uint16_t>(TopLine);
  return e;
}

void TTextView::SetPosition(const TPickEntry& e) {
  // Edits still in the working copy are written back before LoadWorkLine replaces it.
  StoreWorkLine();
  CurCol = std::clamp<int>(e.CurCol, 1, kMaxViewCol);
  LeftCol = std::clamp<int>(e.LeftCol, 1, kMaxViewCol);
  if (e.CurLine >= 1 && e.CurLine <= LineCount()) CurLine = e.CurLine;
  if (e.TopLine >= 1 && e.TopLine <= LineCount()) TopLine = e.TopLine;
  LoadWorkLine();
  FetchLine();
  CenterCursor();
  RedrawMode |= rmAll;
  UpdateView();
}

}  // namespace quill

namespace quill {
uint16_t EditorMessage(const std::string& text, uint16_t flags) {
  // The text is passed as an argument to a fixed format, so a percent sign in a file name appears
  // as it stands.
  return MessageBox("%s", THintParams{THintParam(text)}, flags);
}
}  // namespace quill
