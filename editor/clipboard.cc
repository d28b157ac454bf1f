// The clipboard window's text and the commands that exchange blocks with it.
#include "editor/clipboard.h"

#include <algorithm>

#include "common/commands.h"
#include "common/message_box.h"
#include "editor/block_commands_internal.h"
#include "editor/line_limit.h"
#include "editor/text_window.h"
#include "editor/window_title.h"
#include "platform/dos_files.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

// Callers have changed the store directly, so the work line is loaded afresh before the cursor is
// centred. The redraw bit is set for a hidden view too, although that view is not updated here.
void Redraw(TTextView& v) {
  v.LoadWorkLine();
  v.FetchLine();
  v.CenterCursor();
  v.RedrawMode |= rmAll;
  if (v.state & sfVisible) v.UpdateView();
}

// The editor view the user worked in before the clipboard: the front text window's.
TTextView* EditorViewBehind() {
  if (!TProgram::deskTop) return nullptr;
  for (TView* view : TProgram::deskTop->SubViews()) {
    auto* w = dynamic_cast<TTextWindow*>(view);
    if (w && !w->IsClipboard && w->View && w->View->Store) return w->View;
  }
  return nullptr;
}

}  // namespace

TTextWindow* ClipboardWindow() {
  if (!TProgram::deskTop) return nullptr;
  for (TView* view : TProgram::deskTop->SubViews()) {
    auto* w = dynamic_cast<TTextWindow*>(view);
    // The flag alone is not enough: a window without a view or store is passed over, so callers
    // can use View->Store without testing it.
    if (w && w->IsClipboard && w->View && w->View->Store) return w;
  }
  return nullptr;
}

TTextView* ClipboardView() {
  TTextWindow* w = ClipboardWindow();
  return w ? w->View : nullptr;
}

bool ClipPut(TTextView& clip, TTextStore& lines) {
  TTextStore& s = *clip.Store;
  const int n = lines.Count();
  if (n == 0) return false;
  const bool empty = s.Count() == 1 && s.GetLine(0).empty();
  const int start = empty ? 0 : s.Count();
  // Tested before the first change, so this refusal has nothing to undo. A lone empty line does
  // not count towards the limit because it gets replaced.
  if (start + n > MaxLines) {
    ReportTextTooLong(clip);
    return false;
  }
  const int original = s.Count();
  bool ok = true;
  for (int k = 0; k < n && ok; ++k) {
    // A clipboard holding one empty line starts over with the new text.
    if (k == 0 && empty)
      s.ReplaceLine(0, lines.GetLine(0));
    else
      s.InsertLine(start + k, lines.GetLine(k));
    ok = s.Status != tsNoMemory && s.Valid;
  }
  // The undo deletes at one fixed index, since each deletion moves the next new line up to it. In
  // the empty case index 0 is kept and only blanked, so the store never loses its last line.
  if (!ok) {
    // What went in so far comes out again: the clipboard keeps its old text.
    const int first = empty ? 1 : start;
    while (s.Count() > original && first < s.Count()) s.DeleteLine(first);
    if (empty) s.ReplaceLine(0, "");
    ReportOutOfMemory();
    // Both fields feed the test in the loop above; left as they are, they would make the next
    // ClipPut fail at its first line.
    s.Valid = true;
    s.Status = tsOk;
    block::ResetMarks(clip);
    Redraw(clip);
    return false;
  }
  s.Status = tsOk;
  const int last = s.Count();  // 1-based line of the last inserted line
  clip.CurLine = start + 1;
  clip.CurCol = 1;
  clip.BlockBegin = {start + 1, 1};
  clip.BlockEnd = {last, static_cast<int>(s.GetLine(last - 1).size()) + 1};
  // A single empty line put into an empty clipboard gives {1, 1} for both ends, so nothing is
  // marked and there is nothing to paste.
  clip.BlockShown = clip.BlockBegin < clip.BlockEnd;
  Redraw(clip);
  return true;
}

std::unique_ptr<TTextStore> ClipGet(TTextView& clip) {
  if (!clip.BlockShown || !clip.Store) return nullptr;
  return block::CopyOfBlock(clip);
}

void ClipClear(TTextView& clip) {
  TTextStore& s = *clip.Store;
  // Deleting from the end keeps the remaining indexes valid. The empty line inserted afterwards is
  // the form that ClipPut recognises as an empty clipboard.
  for (int k = s.Count() - 1; k >= 0; --k) s.DeleteLine(k);
  s.InsertLine(0, "");
  s.Status = tsOk;
  s.Valid = true;
  clip.LineDone = true;
  block::ResetMarks(clip);
  clip.CurLine = clip.CurCol = clip.TopLine = clip.LeftCol = 1;
  Redraw(clip);
}

void ClipSave(TTextView& clip) {
  clip.LineDone = true;
  std::string name = block::AskFileName("Zwischenablage speichern unter", false);
  if (name.empty()) return;
  name = ExpandPath(name);
  if (!block::MayOverwrite(name)) return;
  // SaveToFile takes no name, so the store carries the chosen one just for this call. The
  // clipboard name returns whether or not the save worked.
  clip.Store->FileName = name;
  clip.Store->SaveToFile();
  clip.Store->FileName = kClipboardName;
  clip.Store->Status = tsOk;
}

void CopyToClipboard(TTextView& v) {
  TTextView* clip = ClipboardView();
  // The clipboard's own text is in the clipboard already.
  if (!clip || clip == &v || !v.BlockShown || !v.Store->Valid) return;
  std::unique_ptr<TTextStore> copy = block::CopyOfBlock(v);
  if (!copy) return;
  ClipPut(*clip, *copy);
}

void CutToClipboard(TTextView& v) {
  TTextView* clip = ClipboardView();
  if (!clip || clip == &v || !v.BlockShown || !v.Store->Valid) return;
  std::unique_ptr<TTextStore> copy = block::CopyOfBlock(v);
  if (!copy) return;
  // Only text the clipboard took leaves the text.
  if (!ClipPut(*clip, *copy)) return;
  block::DeleteMarked(v);
}

void PasteFromClipboard(TTextView& v) {
  TTextView* clip = ClipboardView();
  if (!clip) return;
  // ClipGet hands back a separate copy, so v may be the clipboard view itself, which copy and cut
  // refuse.
  std::unique_ptr<TTextStore> lines = ClipGet(*clip);
  if (!lines || lines->Count() == 0) return;
  // Outside column mode the width stays -1. A column block takes its longest line: lines of 3, 7
  // and 5 characters give 7.
  int width = -1;
  if (block::ColumnMode()) {
    width = 0;
    for (int k = 0; k < lines->Count(); ++k)
      width = std::max(width, static_cast<int>(lines->GetLine(k).size()));
  }
  block::InsertAtCursor(v, lines, width);
  v.CenterCursor();
}

void ShowClipboard() {
  if (TTextWindow* w = ClipboardWindow()) w->ShowClipboard();
}

void ClearClipboard() {
  if (TTextView* clip = ClipboardView()) clip->RunCommand(cmClear);
}

bool ClipboardCanPaste() {
  TTextView* clip = ClipboardView();
  return clip && clip->BlockShown;
}

bool ClipboardCanClear() {
  TTextView* clip = ClipboardView();
  if (!clip) return false;
  // An empty text still counts as clearable when the cursor stands right of column 1, as ClipClear
  // also puts the cursor back.
  return clip->LineCount() > 1 || !clip->Line(1).empty() || clip->CurCol > 1;
}

bool ClipboardEvent(TTextView& clip, TEvent& event) {
  if (!clip.Store || (event.what != evCommand && event.what != evBroadcast)) return false;
  const uint16_t cmd = event.message.command;
  switch (cmd) {
    case cmSave:
      clip.ClearEvent(event);
      clip.RunCommand(cmSave);
      return true;
    case cmCloseQuery:
    case cmSaveModified: return true;  // never asked about, never saved by itself
    case cmRevert:
      if (event.what != evCommand) return false;
      clip.ClearEvent(event);
      // The command is passed on as a new event. The original counts as handled even when no
      // editor window is open.
      if (TTextView* editor = EditorViewBehind()) {
        TEvent e = TEvent::Command(cmRevert);
        editor->HandleEvent(e);
      }
      return true;
    case cmClipPut: {
      if (event.what != evCommand) return false;
      auto* lines = static_cast<TTextStore*>(event.message.infoPtr);
      // The pointer is read before the event is cleared and the answer is written after it, so
      // clearing can disturb neither. A null pointer answers 0.
      const bool taken = lines && ClipPut(clip, *lines);
      clip.ClearEvent(event);
      event.message.infoLong = taken ? 1 : 0;
      return true;
    }
    case cmClipGet: {
      if (event.what != evCommand) return false;
      clip.ClearEvent(event);
      // Ownership passes to the sender through the event, so the sender must delete the store.
      // Null means that no block is marked.
      event.message.infoPtr = ClipGet(clip).release();
      return true;
    }
    default: return false;
  }
}

}  // namespace quill
