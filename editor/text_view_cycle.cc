// The text view's command cycle: keys through the key maps, one command on WorkLine, the
// write-back, the cursor rules and the redraw.
#include <algorithm>

#include "common/commands.h"
#include "common/options.h"
#include "editor/markers.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/window_title.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

// Takes a view from a key press to a settled screen: the key maps turn keys into command codes,
// one command edits a working copy of the cursor line, and that copy is written back before
// cursor, scroll position and marks are put in order. HandleKey feeds RunCommand, which hands the
// command to the dispatcher; cursor moves, markers and a few settings come back through
// ViewOwnCommands to RunOwnCommand. RedrawMode gathers what has to be painted along the way, and
// UpdateView spends it near the end unless the command set NoRedraw.
bool IsFindCommand(uint16_t c) {
  return c == cmFind || c == cmReplace || c == cmSearchAgain || c == cmFindInWindow;
}

struct TMarks {
  TTextPos begin, end;
  bool shown;
  TFoundText found;
  bool error;
  int errorLine;
};

TMarks MarksOf(const TTextViewState& s) {
  return {s.BlockBegin, s.BlockEnd, s.BlockShown, s.Found, s.ErrorLineShown, s.ErrorLine};
}

// Positions count only while their mark is shown, so moving the ends of a hidden block forces no
// full redraw, while hiding or showing a mark, or moving a visible one, does.
bool SameMarks(const TMarks& a, const TMarks& b) {
  if (a.shown != b.shown || a.found.shown != b.found.shown || a.error != b.error) return false;
  if (a.shown && (a.begin != b.begin || a.end != b.end)) return false;
  if (a.found.shown && (a.found.line != b.found.line || a.found.col != b.found.col ||
                        a.found.endCol != b.found.endCol))
    return false;
  return !a.error || a.errorLine == b.errorLine;
}

}  // namespace

// A prefix lasts for exactly one more key: prefix_ is cleared before the switch, and only the
// Prefix case sets it again.
void TTextView::HandleKey(TEvent& event) {
  const TKeyPrefix pending = prefix_;
  const TKeyAction a = MapEditorKey(pending, event.keyDown.keyCode, event.keyDown.controlKeyState);
  prefix_ = TKeyPrefix::None;
  switch (a.kind) {
    case TKeyActionKind::Prefix:
      prefix_ = a.prefix;
      ClearEvent(event);
      break;
    case TKeyActionKind::Command:
      ClearEvent(event);
      RunCommand(a.command, 0, &event, event.keyDown.controlKeyState);
      break;
    case TKeyActionKind::TypeChar:
      ClearEvent(event);
      RunCommand(cmTypeChar, a.ch, &event, event.keyDown.controlKeyState);
      break;
    case TKeyActionKind::Literal:
      ClearEvent(event);
      RunCommand(cmInsertLiteral, a.ch, &event, event.keyDown.controlKeyState);
      break;
    case TKeyActionKind::Nothing:
      // A pending prefix ends with this key; keys the editor does not know go on to the
      // program (function keys, Alt keys).
      if (pending != TKeyPrefix::None) ClearEvent(event);
      break;
  }
}

bool TTextView::RunCommand(uint16_t command, uint8_t ch, TEvent* event, uint16_t shiftState) {
  if (!Store || !TTextViewState::Valid) return false;
  // Commands nest, since a marker in another file runs a command in that file's view. The previous
  // CommandView is put back at the end; TextChanged compares against it to leave the commanding
  // view's cursor alone.
  TTextView* outer = CommandView;
  CommandView = this;
  // 1. Flags, find hit, cursor shape.
  LineDone = NoRedraw = VerticalMove = false;
  // Taken before Found.shown is cleared, so that dropping the highlight of a find hit shows up as
  // a difference later and repaints the text.
  const TMarks before = MarksOf(*this);
  if (!IsFindCommand(command)) Found.shown = false;
  SetCursorShape();
  // 2. The working line.
  LoadWorkLine();
  ShiftSelect = (shiftState & kbShift) != 0;
  const int startLine = CurLine;
  const int startTop = TopLine, startLeft = LeftCol;
  // 3. The command.
  TViewCommand c{command, ch, event};
  const bool done = DispatchViewCommand(*this, c);
  // A command nobody carried out leaves nothing to write back.
  if (!done) LineDone = true;
  // 4. Write-back.
  const bool wasModified = Store->Modified;
  if (!LineDone && StoreWorkLine()) RequestRedraw(*this, rmCursorLine);
  const bool changed = (RedrawMode & rmCursorLine) || (!wasModified && Store->Modified) || done;
  // 5. Status and empty blocks.
  Store->Status = tsOk;
  if (BlockBegin == BlockEnd) BlockShown = false;
  if (CurLine != WorkLineNo || CurLine != startLine) {
    LoadWorkLine();
    FetchLine();
  } else {
    LoadWorkLine();
  }
  // 6. "Cursor immer im Text".
  ApplyCursorInText(*this, Options().Editor.CursorInText);
  CurLine = std::clamp(CurLine, 1, std::max(1, LineCount()));
  CurCol = std::clamp(CurCol, 1, kMaxViewCol);
  KeepCursorVisible();
  if (TopLine != startTop || LeftCol != startLeft) RequestRedraw(*this, rmScrolled);
  PrevShift = ShiftSelect && IsSelectingCommand(command);
  if (!SameMarks(before, MarksOf(*this))) RequestRedraw(*this, rmAll);
  // 7. Redraw, also in the other windows of the text (ReplaceLine tells nobody).
  if (!NoRedraw) UpdateView();
  // A finished command counts as a change even if Modified was already set, so pure cursor
  // commands are filtered out here to spare the other windows a repaint.
  if (changed && Store && Store->RefCount > 1 && !IsCursorCommand(command) && TProgram::deskTop)
    Message(TProgram::deskTop, evBroadcast, cmSameFileRedraw, this);
  CommandView = outer;
  return done;
}

bool ViewOwnCommands(TTextView& v, const TViewCommand& c) {
  return v.RunOwnCommand(c);
}

// Returns false only for codes it does not know. A known command with nothing to do, such as a
// line outside the text, still returns true and so counts as carried out.
bool TTextView::RunOwnCommand(const TViewCommand& c) {
  const uint16_t cmd = c.command;
  if (IsCursorCommand(cmd)) {
    const bool columns = BlockMode() == TBlockMode::Columns;
    const bool selecting = ShiftSelect && IsSelectingCommand(cmd);
    // The two selection calls must bracket the cursor move: the first sees the position before it,
    // the second the one after it.
    if (selecting) BeginShiftSelection(*this, columns);
    RunCursorCommand(cmd, *this, *this, CursorContext());
    if (selecting) EndShiftSelection(*this, columns);
    if (cmd == cmGotoBlockBegin || cmd == cmGotoBlockEnd) CenterCursor();
    KeepCursorVisible();
    return true;
  }
  if (cmd >= cmGotoMarker(0) && cmd <= cmGotoMarker(9)) {
    GotoMarker(cmd - cmGotoMarker(0), false);
    return true;
  }
  if (cmd >= cmGotoMarkerColumn(1) && cmd <= cmGotoMarkerColumn(9)) {
    // Subtracting the code for 0 gives the marker number itself, so cmGotoMarkerColumn(3) yields
    // 3, although the range starts at 1.
    GotoMarker(cmd - cmGotoMarkerColumn(0), true);
    return true;
  }
  if (cmd >= cmSetMarker(1) && cmd <= cmSetMarker(9)) {
    SetGlobalMarker(cmd - cmSetMarker(0), *this, FileName());
    return true;
  }
  switch (cmd) {
    case cmCancel:
      if (MessageRowHere()) HideMessageRow();
      return true;
    case cmInsMode:
      EditorState().InsertMode = !EditorState().InsertMode;
      SetCursorShape();
      return true;
    case cmToggleCursorInText:
      Options().Editor.CursorInText = !Options().Editor.CursorInText;
      Options().PackWords();
      return true;
    case cmGotoColumn:
      CurCol =
          std::clamp(c.event ? static_cast<int>(c.event->message.infoLong) : 1, 1, kMaxViewCol);
      CenterCursor();
      return true;
    case cmSetCursorLine: {
      const int line = c.event ? static_cast<int>(c.event->message.infoLong) : 1;
      if (line < 1 || line > LineCount()) return true;
      CurLine = line;
      CenterCursor();
      return true;
    }
    case cmGotoLine: {
      const int line = c.event ? static_cast<int>(c.event->message.infoLong) : 1;
      if (line < 1 || line > LineCount()) return true;
      CurLine = line;
      CurCol = 1;
      ErrorLine = line;
      ErrorLineShown = true;
      CenterCursor();
      RequestRedraw(*this, rmAll);
      return true;
    }
    default: return false;
  }
}

void TTextView::GotoMarker(int n, bool columnOnly) {
  if (n == 0) {
    if (!Marker0.set || Marker0.line > LineCount()) return;
    // Copied first, so the jump goes to the old marker even if RememberPosition overwrites
    // Marker0.
    const TViewMarker m = Marker0;
    RememberPosition(*this);
    CurLine = m.line;
    CurCol = m.col;
    TopLine = m.topLine;
    LeftCol = m.leftCol;
    KeepCursorVisible();
    RequestRedraw(*this, rmAll);
    return;
  }
  const TGlobalMarker& g = GlobalMarker(n);
  if (!g.pos.set) return;
  if (g.fileName == FileName()) {
    if (columnOnly) {
      CurCol = g.pos.col;
      CenterCursor();
      return;
    }
    if (g.pos.line > LineCount()) return;
    RememberPosition(*this);
    TopLine = g.pos.topLine;
    LeftCol = g.pos.leftCol;
    CurLine = g.pos.line;
    CurCol = g.pos.col;
    CenterCursor();
    RequestRedraw(*this, rmAll);
    return;
  }
  // Another file: its window comes to the front (or the program opens it) and goes there.
  TTextWindow* target = nullptr;
  if (TProgram::deskTop) {
    for (TView* v : TProgram::deskTop->SubViews()) {
      auto* w = dynamic_cast<TTextWindow*>(v);
      if (w && w->View && w->View->Store && w->View->FileName() == g.fileName) {
        target = w;
        break;
      }
    }
  }
  if (!target && OpenMarkerFile) target = OpenMarkerFile(g.fileName);
  if (!target || !target->View) return;
  if (target->IsClipboard && !(target->state & sfVisible)) target->ShowClipboard();
  if (target->state & sfMinimized) target->SetState(sfMinimized, false);
  if (!(target->state & sfVisible)) target->Show();
  target->Select();
  // This view's own cycle is still under way; its working line goes through the normal write-back
  // once the jump returns.
  LineDone = false;
  // The other view runs a cycle of its own and, with the marker's file name as its own, takes the
  // same-file branch above.
  target->View->RunCommand(columnOnly ? cmGotoMarkerColumn(n) : cmGotoMarker(n));
}

void InstallTextViewCommands() {
  RegisterViewCommandHandler(&ViewOwnCommands);
  RegisterViewCommandCodes(cmCursorLeft, cmTextEnd);
}

}  // namespace quill
