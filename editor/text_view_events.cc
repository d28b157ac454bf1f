// Events of the text view besides keys: the mouse, the view's commands and queries, the
// broadcasts between views, the close question, save as and revert.
#include <algorithm>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/options.h"
#include "editor/clipboard.h"
#include "editor/line_limit.h"
#include "editor/markers.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// The lines a paste adds: its line breaks, CR LF counted once (as the typing of it does).
int PastedLineBreaks(const std::string& paste) {
  int breaks = 0;
  for (size_t i = 0; i < paste.size(); ++i) {
    // In a paste of a, CR LF, b, LF, c the CR counts, the LF after it is skipped and the lone LF
    // counts, which makes 2.
    if (paste[i] == '\n' && i > 0 && paste[i - 1] == '\r') continue;
    if (paste[i] == '\r' || paste[i] == '\n') ++breaks;
  }
  return breaks;
}

std::string NameAndExt(const std::string& fileName) {
  const TSplitPath p = SplitPath(fileName);
  return p.name + p.ext;
}

}  // namespace

void TTextView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // A clipboard view's handler gets the event first; what it takes goes no further.
  if (clipboard_ && ClipboardEvent(*this, event)) return;
  // The next key or click in a text view ends the message row.
  if ((event.what == evKeyDown || event.what == evMouseDown) && MessageRowShown()) HideMessageRow();
  switch (event.what) {
    case evKeyDown:
      if (Store) HandleKey(event);
      break;
    case evPaste:
      if (Store) {
        TEvent e = event;
        ClearEvent(event);
        // Checked for the whole paste before the first character, so a paste that is too long
        // leaves the text untouched rather than half filled.
        if (LineCount() + PastedLineBreaks(e.paste) > MaxLines) {
          ReportTextTooLong(*this);
          break;
        }
        for (unsigned char ch : e.paste) RunCommand(cmInsertLiteral, ch, &e);
      }
      break;
    case evMouseDown:
    case evMouseWheel:
      if (Store) HandleMouse(event);
      break;
    case evCommand: HandleViewCommand(event); break;
    case evBroadcast: HandleBroadcast(event); break;
    default: break;
  }
}

void TTextView::MousePosition(const TEvent& event) {
  const TPoint p = MakeLocal(event.mouse.where);
  const int count = std::max(1, LineCount());
  CurCol = event.mouse.doubleClick ? 1 : std::clamp(p.x + LeftCol, 1, kMaxViewCol);
  int line = p.y - TextRowOffset() + TopLine;
  line = std::max(1, line);
  if (line > count) {
    line = count;
    CurCol = 1;
  }
  CurLine = line;
  // Needs CurLine settled, because the limit is one column past the end of that line.
  if (Options().Editor.CursorInText)
    CurCol = std::min(CurCol, static_cast<int>(Line(CurLine).size()) + 1);
  CurCol = std::clamp(CurCol, 1, kMaxViewCol);
}

void TTextView::HandleMouse(TEvent& event) {
  if (event.what == evMouseWheel) {
    const uint16_t cmd = event.mouse.wheel == mwUp ? cmScrollUp : cmScrollDown;
    ClearEvent(event);
    for (int i = 0; i < 3; ++i) RunCommand(cmd);
    return;
  }
  const bool columns = BlockMode() == TBlockMode::Columns;
  const uint8_t buttons = event.mouse.buttons;
  const bool ctrl = (event.mouse.controlKeyState & kbCtrlShift) != 0;
  ClearEvent(event);
  if (buttons & mbLeftButton) {
    MousePosition(event);
    if (event.mouse.doubleClick) {
      RunCommand(cmMarkLine);
      // After marking, the cursor goes to the start of the next line; on the last line it stays.
      if (CurLine < LineCount()) {
        ++CurLine;
        CurCol = 1;
      }
    } else {
      TTextPos a{CurLine, CurCol};
      // A column block may start to the right of the text; otherwise the anchor goes no further
      // than just past the line's end.
      if (!columns) {
        const int len = static_cast<int>(Line(CurLine).size());
        a.col = std::min(a.col, len + 1);
      }
      Anchor = a;
      BlockBegin = BlockEnd = a;
      BlockShown = false;
      RedrawMode |= rmAll;
      KeepCursorVisible();
      UpdateView();
      TEvent e = event;
      // MouseEvent returns false at button release, which ends the drag; evMouseAuto keeps the
      // loop running while the button is held still, so the view can go on scrolling.
      while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        MousePosition(e);
        // The drag poses as an unbroken run of shifted cursor commands. The flag is dropped after
        // the loop so that the next shifted key does not pass for a continuation.
        PrevShift = true;
        EndShiftSelection(*this, columns);
        KeepCursorVisible();
        UpdateView();
      }
      PrevShift = false;
    }
  } else if (buttons & mbMiddleButton) {
    MousePosition(event);
    RunCommand(cmMarkWord);
    const TTextPos first = BlockBegin, firstEnd = BlockEnd;
    const bool marked = BlockShown;
    TEvent e = event;
    while (MouseEvent(e, evMouseMove | evMouseAuto)) {
      MousePosition(e);
      RunCommand(cmMarkWord);
      if (marked && BlockShown) {
        // The first word stays covered whichever way the drag goes: from (3,10)-(3,15) back to a
        // word at (3,2)-(3,6) the block becomes (3,2)-(3,15).
        BlockBegin = std::min(first, BlockBegin);
        BlockEnd = std::max(firstEnd, BlockEnd);
      }
      RedrawMode |= rmAll;
      UpdateView();
    }
  } else if (buttons & mbRightButton) {
    MousePosition(event);
    const uint16_t cmd = ctrl ? cmCopyToCursor : cmMoveToCursor;
    RunCommand(cmd);
    // Only a moved column block follows the mouse while the button is held; copies and other
    // blocks are done once, at the click.
    if (!ctrl && columns) {
      TEvent e = event;
      while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        MousePosition(e);
        RunCommand(cmd);
      }
    }
  }
  // MousePosition changes CurLine outside the command cycle, so the fetch, the scrolling to the
  // cursor and the redraw are done here.
  FetchLine();
  RedrawMode |= rmAll;
  KeepCursorVisible();
  UpdateView();
}

// Returns true when closing may go on. Answering No leaves Modified set and still returns true;
// Cancel or a failed save returns false.
bool TTextView::CloseQuestion(bool programEnding) {
  if (!Store) return true;
  // While another view keeps the text nothing is lost, so no question is needed unless the program
  // ends. CloseAsked then keeps further views of the same store from asking again.
  if ((Store->RefCount > 1 && !programEnding) || Store->CloseAsked) {
    Store->Status = tsOk;
    return true;
  }
  Store->Closing = true;
  if (Store->Modified) {
    const uint16_t r =
        EditorMessage(NameAndExt(Store->FileName) + " wurde ver\x84ndert. Speichern?",
                      mfConfirmation | mfYesNoCancel);
    if (r == cmCancel) {
      Store->Status = tsNotSaved;
      Store->Closing = false;
      return false;
    }
    if (r == cmYes) {
      Store->SaveToFile();
      if (Store->Status == tsNotSaved) {
        Store->Closing = false;
        return false;
      }
    }
  }
  Store->CloseAsked = true;
  Store->Closing = false;
  return true;
}

void TTextView::ShareStore(TTextStore* store) {
  if (!store || store == Store) return;
  Detach();
  ++store->RefCount;
  Attach(store);
  ++OpenViews;
  CurLine = std::clamp(CurLine, 1, std::max(1, LineCount()));
  BlockShown = false;
  LoadWorkLine();
  FetchLine();
  if (auto* w = dynamic_cast<TTextWindow*>(owner)) {
    w->TwinNumber = 0;
    // The new twin gets one more than the highest number among the others: 1 and 2 give 3, and
    // with no numbered window it becomes 1.
    int highest = 0;
    for (TTextWindow* t : TextWindowsOf(store))
      if (t != w) highest = std::max<int>(highest, t->TwinNumber);
    w->TwinNumber = static_cast<uint8_t>(highest + 1);
  }
  RedrawMode |= rmAll;
  UpdateView();
}

void TTextView::SaveAs(const std::string& name) {
  if (!Store) return;
  // An empty name skips the saving and only merges stores and refreshes titles.
  if (!name.empty()) {
    const std::string full = ExpandPath(name);
    if (full.size() > 255) {
      EditorMessage("Fehler beim Abspeichern von " + NameAndExt(full) + "!", mfError | mfOKButton);
      return;
    }
    if (FileExists(full) && full != Store->FileName &&
        EditorMessage("Datei existiert schon. \x9A"
                      "berschreiben?",
                      mfConfirmation | mfYesButton | mfNoButton) != cmYes)
      return;
    const std::string old = Store->FileName;
    RenameGlobalMarkers(old, full);
    // SaveToFile takes no path, so the store must carry the new name beforehand; a failed save
    // puts the old name back.
    Store->FileName = full;
    Store->SaveToFile();
    if (Store->Status == tsNotSaved) {
      Store->FileName = old;
      RenameGlobalMarkers(full, old);
      return;
    }
  }
  // No two stores may carry one name.
  const std::vector<TTextView*> views = AllViews();
  for (TTextView* v : views)
    if (v != this && v->Store && v->Store != Store && v->Store->FileName == Store->FileName)
      v->ShareStore(Store);
  for (TTextWindow* w : TextWindowsOf(Store)) w->UpdateTitle();
  UpdateIndicator();
}

void TTextView::Revert() {
  if (!Store) return;
  // Literals are split after an escape wherever the next letter is a hexadecimal digit, which the
  // escape would otherwise absorb.
  if (EditorMessage("Sollen die \x8Enderungen seit dem letzten Speichern wirklich r\x81"
                    "ckg\x84ngig "
                    "gemacht werden?",
                    mfConfirmation | mfYesButton | mfNoButton) != cmYes)
    return;
  ReadTextFrom(Store->FileName, false);
}

bool TTextView::TakeTextFrom(const std::string& path) {
  return Store && ReadTextFrom(path, true);
}

bool TTextView::ReadTextFrom(const std::string& path, bool modified) {
  // The file is read into a new store first: the text is given up only when the file could
  // be read.
  auto fresh = std::make_unique<TTextStore>(10, 10);
  fresh->LoadFromFile(path);
  if (fresh->Status == tsTooManyLines) {
    // The file grew past what a text holds: the text stays as it is.
    ReportFileTooLong(path);
    return false;
  }
  if (fresh->Status == tsNoMemory) {
    // Frees the partly read store before the message is put up.
    fresh.reset();
    ReportOutOfMemory();
    if (auto* w = dynamic_cast<TWindow*>(owner)) w->Close();
    return false;
  }
  if (fresh->Status == tsReadError || fresh->Status == tsNewFile) {
    EditorMessage(
        "Fehler beim \x99"
        "ffnen von " +
            path + "!",
        mfError | mfOKButton);
    return false;
  }
  fresh->Status = tsOk;
  fresh->Modified = modified;
  // The text keeps its name (another file's lines under it are the text's new content).
  fresh->FileName = Store->FileName;
  TTextStore* old = Store;
  TTextStore* next = fresh.release();
  // The views change stores by pointer below, without Detach and Attach, so the count has to be
  // carried over here.
  next->RefCount = old->RefCount;
  for (TTextView* v : AllViews()) {
    if (v->Store != old) continue;
    v->Store = next;
    v->CurLine = v->CurCol = v->TopLine = v->LeftCol = 1;
    v->BlockShown = false;
    v->Found.shown = false;
    v->LoadWorkLine();
    v->FetchLine();
    v->RedrawMode |= rmAll;
  }
  old->RefCount = 1;
  delete old;
  // A separate loop: nothing is drawn here until each view has left the old store and it is
  // deleted.
  for (TTextView* v : AllViews())
    if (v->Store == next) v->UpdateView();
  return true;
}

void TTextView::TextChanged(const TTextChangedInfo& info) {
  if (info.store != Store || !Store) return;
  // The change counts lines from 0, the view from 1.
  const int L = info.line + 1;
  // The global markers move once per change: the first view of the store does it.
  for (TTextView* v : AllViews()) {
    if (v->Store != Store) continue;
    if (v == this)
      AdjustGlobalMarkers(Store->FileName, L, info.column, info.lineDelta, info.columnDelta);
    break;
  }
  // Comes after the marker update, because the commanding view may itself be the first view of the
  // store.
  if (this == CommandView) return;  // its own command moves its cursor and block
  auto adjust = [&](int& line, int& col) {
    AdjustForTextChange(line, col, L, info.column, info.lineDelta, info.columnDelta);
  };
  adjust(CurLine, CurCol);
  // Column blocks keep their columns; only their lines follow the text.
  if (BlockMode() == TBlockMode::Columns) {
    AdjustLineForTextChange(BlockBegin.line, L, info.column, info.lineDelta);
    AdjustLineForTextChange(BlockEnd.line, L, info.column, info.lineDelta);
  } else {
    adjust(BlockBegin.line, BlockBegin.col);
    adjust(BlockEnd.line, BlockEnd.col);
  }
  if (Marker0.set) adjust(Marker0.line, Marker0.col);
  const int count = std::max(1, LineCount());
  CurLine = std::clamp(CurLine, 1, count);
  CurCol = std::clamp(CurCol, 1, kMaxViewCol);
  if (BlockBegin == BlockEnd) BlockShown = false;
  TopLine = std::clamp(TopLine, 1, count);
  RedrawMode |= rmAll;
  // A hidden view keeps rmAll pending.
  if (state & sfVisible) UpdateView();
}

}  // namespace quill
