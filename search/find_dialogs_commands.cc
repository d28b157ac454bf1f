/*
 * Carries out find, replace, search again and find in all files on a text view. SearchCommands
 * picks the handler, which copies the view's cursor, block and hit into a TFindPlace with PlaceOf
 * and lets FindNext or RunReplaceLoop work on that place and the store. ApplyPlace then writes the
 * result back to the view, except in find in all files, which collects lines for a sink and
 * returns the cursor to Marker0. The handlers share SearchSettings and SearchState, so a value
 * changed for one run, such as FindOrigin, also steers the engine.
 */
#include "search/find_dialogs_commands.h"

#include <algorithm>
#include <vector>

#include "common/commands.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "editor/cursor_commands.h"
#include "editor/text_view.h"
#include "search/find_dialogs.h"
#include "search/find_engine_results.h"
#include "search/replace.h"
#include "search/search_status.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/modal_view.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {
namespace {

// A batch is handed to the sink once it holds more than this many entries, so at the 201st.
constexpr size_t kLocalBatch = 200;

void ReportCounts(const std::string& prefix) {
  const TSearchState& st = SearchState();
  StatusReport(prefix + std::to_string(st.FoundCount) + " Stellen gefunden, " +
               std::to_string(st.ReplacedCount) + " ersetzt.");
}

// Takes the snapshot the engine works on. Its lastLineStamp starts at 0, so the length of the last
// line is read afresh for each snapshot.
TFindPlace PlaceOf(const TTextView& v) {
  TFindPlace p;
  p.cursor = {v.CurLine, v.CurCol};
  // A hit that ended just past the last column leaves the cursor on that column; while it is
  // still shown, the next search goes on behind it.
  if (v.Found.shown && v.CurCol == kMaxViewCol && v.Found.line == v.CurLine &&
      v.Found.endCol == kMaxViewCol + 1)
    p.cursor.col = kMaxViewCol + 1;
  p.blockBegin = v.BlockBegin;
  p.blockEnd = v.BlockEnd;
  // An empty block counts as not marked, and a search limited to the block then finds nothing.
  p.blockMarked = v.BlockShown && v.BlockBegin < v.BlockEnd;
  p.found = v.Found;
  std::copy(std::begin(v.SearchRange), std::end(v.SearchRange), p.range);
  return p;
}

// Rows of text kept in sight beyond a hit, where the text has them.
constexpr int kHitContextRows = 3;

// Scrolls so that the lines next to the hit line are in the window too.
void KeepContextAroundHit(TTextView& v) {
  const int rows = v.TextRows();
  // Half the window at most, so the rows above and below the hit always fit together with the hit
  // line. Windows of one or two rows get no margin.
  const int margin = std::min(kHitContextRows, (rows - 1) / 2);
  if (margin <= 0) return;
  const int line = v.CurLine;
  const int below = std::min(margin, std::max(0, v.LineCount() - line));
  const int above = std::min(margin, line - 1);
  if (line + below > v.TopLine + rows - 1) v.TopLine = line + below - rows + 1;
  if (line - above < v.TopLine) v.TopLine = line - above;
  v.TopLine = std::max(1, v.TopLine);
}

// Cursor, block, hit and search cursor back into the view.
void ApplyPlace(TTextView& v, const TFindPlace& p) {
  v.CurLine = std::clamp(p.cursor.line, 1, std::max(1, v.LineCount()));
  // A cursor at kMaxViewCol + 1 is pulled back by one here; PlaceOf recognises the case by the
  // shown hit and restores it.
  v.CurCol = std::clamp(p.cursor.col, 1, kMaxViewCol);
  if (p.blockMarked) {
    v.BlockBegin = p.blockBegin;
    v.BlockEnd = p.blockEnd;
  }
  v.Found = p.found;
  std::copy(std::begin(p.range), std::end(p.range), v.SearchRange);
  if (p.found.shown && v.LeftCol > p.found.col) v.LeftCol = std::max(1, p.found.col);
  v.LoadWorkLine();
  v.KeepCursorVisible();
  // Runs after KeepCursorVisible because it adjusts the TopLine that call leaves.
  if (p.found.shown) KeepContextAroundHit(v);
  v.RedrawMode |= rmAll;
}

// Joins the engine's callbacks to one view: progress and busy text, the message for a failed
// search, and the question before a replacement. It keeps a reference, so the view must outlive
// it.
class TViewSearchHost : public TReplaceHost {
 public:
  explicit TViewSearchHost(TTextView& view) : view_(view) {}

  void Progress() override { BusyProgress(); }
  void NotFound(bool report) override {
    BusyEnd();
    if (report) MessageBox("Text nicht gefunden.", mfInformation | mfOKButton);
  }
  void Busy() override { BusyBegin(kBusyText); }
  void BusyEnd() override { quill::BusyEnd(); }
  void ShowMatch(const TFindPlace& place) override {
    ApplyPlace(view_, place);
    view_.UpdateView();
  }
  uint16_t Confirm(const TFindPlace& place, int nth) override {
    // The replace loop takes 0 like a cancel, so a question that cannot be shown ends the loop
    // instead of replacing unasked.
    if (!TProgram::deskTop) return 0;
    const int row =
        view_.MakeGlobal({0, place.found.line - view_.TopLine + view_.TextRowOffset()}).y +
        (nth > 1 ? 1 : 0);
    TModalView<TDialog> d(std::unique_ptr<TDialog>(MakeConfirmDialog(row)));
    if (!d.Valid()) return 0;
    return d.Run();
  }

 private:
  TTextView& view_;
};

// Find next on the view, with the view's redraw.
bool FindOnView(TTextView& v, TFindPlace& place, TViewSearchHost& host) {
  SetBlockMode(TBlockMode::Lines);
  v.RedrawMode |= rmAll;
  if (!FindNext(*v.Store, place, &host)) {
    // FindNext may have clipped the block columns to the line lengths; these go back to the view
    // even without a hit, while cursor and old hit stay.
    if (place.blockMarked) {
      v.BlockBegin = place.blockBegin;
      v.BlockEnd = place.blockEnd;
    }
    return false;
  }
  ApplyPlace(v, place);
  if (SearchState().RedrawAfterFind) v.UpdateView();
  return true;
}

// Fills the dialog from the record, runs it and reads the record back unless it was cancelled. A
// result of 0 covers a dialog that could not be created or shown, so callers test for 0 as well as
// cmCancel.
uint16_t RunDialog(TDialog* dialog, void* record) {
  if (!dialog) return 0;
  // The braces matter: with parentheses this line would declare a function d with a parameter
  // named dialog.
  TModalView<TDialog> d{std::unique_ptr<TDialog>(dialog)};
  if (!TProgram::deskTop || !d.Valid()) return 0;
  d->SetData(record);
  const uint16_t r = d.Run();
  if (r != cmCancel) d->GetData(record);
  return r;
}

void FindCommand(TTextView& v) {
  TSearchSettings& s = SearchSettings();
  TSearchState& st = SearchState();
  NewCommandStamp();
  // Must precede ProposeText, which can move the cursor.
  RememberPosition(v);
  st.LastOpFind = true;
  const TSearchProposal proposal = ProposeText(v);
  s.FindText = proposal.text;
  uint8_t record[kFindRecordSize];
  s.PutFindRecord(record);
  const uint16_t r = RunDialog(MakeFindDialog(proposal), record);
  if (r == 0 || r == cmCancel) return;
  s.GetFindRecord(record);
  // Taken after the dialog, so a search from the cursor starts where ProposeText left it, behind
  // the proposed word.
  TFindPlace place = PlaceOf(v);
  TViewSearchHost host(v);
  BusyBegin(kBusyFindText);
  FindOnView(v, place, host);
  BusyEnd();
}

void ReplaceLoopOnView(TTextView& v) {
  TFindPlace place = PlaceOf(v);
  TViewSearchHost host(v);
  SetBlockMode(TBlockMode::Lines);
  RunReplaceLoop(*v.Store, place, host);
  // Also done when the loop was cancelled, since earlier replacements may have moved cursor and
  // block.
  ApplyPlace(v, place);
}

void ReplaceCommand(TTextView& v) {
  TSearchSettings& s = SearchSettings();
  TSearchState& st = SearchState();
  st.FoundCount = st.ReplacedCount = 0;
  NewCommandStamp();
  st.SearchCancelled = false;
  RememberPosition(v);
  st.LastOpFind = false;
  const TSearchProposal proposal = ProposeText(v);
  // The proposal goes into a copy, so a cancelled dialog leaves the shared settings as they were.
  TSearchSettings copy = s;
  copy.FindText = copy.ReplaceText = proposal.text;
  uint8_t record[kReplaceRecordSize];
  copy.PutReplaceRecord(record);
  const uint16_t r = RunDialog(MakeReplaceDialog(proposal), record);
  if (r == 0 || r == cmCancel) {
    st.SearchCancelled = true;
    return;
  }
  // cmYes asks for every match to be handled; another accepting answer handles just the first one.
  st.ReplaceAllMode = r == cmYes;
  s.GetReplaceRecord(record);
  ReplaceLoopOnView(v);
  ReportCounts(v.FileName() + ": ");
}

// Repeats the last find or replace from the cursor, without a dialog. FindOrigin is changed for
// this run alone, which is why the settings are saved and put back.
void SearchAgainCommand(TTextView& v) {
  TSearchSettings& s = SearchSettings();
  TSearchState& st = SearchState();
  // FindNext sets SearchDone, so this does nothing before the first search.
  if (!st.SearchDone) return;
  NewCommandStamp();
  RememberPosition(v);
  const TSearchSettings saved = s;
  s.FindOrigin = fbCursor;
  BusyBegin(kBusyText);
  bool report = false;
  if (st.LastOpFind) {
    TFindPlace place = PlaceOf(v);
    TViewSearchHost host(v);
    FindOnView(v, place, host);
  } else if (!s.FindText.empty()) {
    st.FoundCount = st.ReplacedCount = 0;
    ReplaceLoopOnView(v);
    report = true;
  }
  BusyEnd();
  // The counts stay on the status line after the busy text.
  if (report) ReportCounts(v.FileName() + ": ");
  s = saved;
  v.RedrawMode |= rmAll;
}

// One text of a find in all files.
void FindInWindowCommand(TTextView& v, TFindResultSink* sink) {
  TSearchSettings& s = SearchSettings();
  TSearchState& st = SearchState();
  TTextStore& store = *v.Store;
  // No new stamp is taken here: a second call for the same store under one stamp, as with two
  // views on one text, returns without listing its lines again.
  if (!sink || store.SearchStamp == st.CommandStamp) return;
  store.SearchStamp = st.CommandStamp;
  std::vector<std::string> local;
  st.LastOpFind = true;
  if (sink->DialogPending()) {
    s.FindText.clear();
    TSearchProposal pick;
    // The dialog opens with an empty text, but the line at Marker0 is passed along for the input
    // line to draw characters from.
    if (v.Marker0.set && v.Marker0.line >= 1 && v.Marker0.line <= v.LineCount()) {
      pick.line = v.Line(v.Marker0.line);
      pick.startCol = v.Marker0.col;
    }
    TSearchSettings rec = s;
    rec.FindDirection = s.FindScope;  // the dialog's second cluster is the scope
    uint8_t record[kFindRecordSize];
    rec.PutFindRecord(record);
    const uint16_t r = RunDialog(MakeFindAllDialog(pick), record);
    // Without a usable dialog the question stays pending for the next text; a cancel settles it
    // for good.
    if (r == 0) return;
    if (r == cmCancel) {
      st.SearchCancelled = true;
      sink->ClearDialogPending();
      return;
    }
    rec.GetFindRecord(record);
    s.FindText = rec.FindText;
    s.FindOptions = rec.FindOptions;
    s.FindScope = rec.FindDirection == fdBackward ? fsMarked : fsGlobal;
    s.FindDirection = fdForward;
    sink->ClearDialogPending();
  }
  // With LastOpFind off and ReplaceAllMode on, FindNext asks for no message, which would otherwise
  // appear at the end of each text.
  st.LastOpFind = false;
  st.ReplaceAllMode = true;
  // Set anew for each text, because the loop below switches to fbCursor after the first hit.
  s.FindOrigin = fbStart;
  store.Status = tsOk;
  st.RedrawAfterFind = false;
  BusyBegin(kBusyText);
  TFindPlace place = PlaceOf(v);
  TViewSearchHost host(v);
  SetBlockMode(TBlockMode::Lines);
  int lastLine = 0;
  bool broken = false;
  // A break discards the batch at hand instead of delivering it.
  auto flush = [&]() {
    if (sink->BreakHit())
      broken = true;
    else
      sink->AddAll(local);
    local.clear();
  };
  while (!sink->Stopped() && FindNext(store, place, &host)) {
    if (place.found.line != lastLine) {
      lastLine = place.found.line;
      local.push_back(store.FileName + "(" + std::to_string(lastLine) +
                      "): " + store.GetLine(lastLine - 1));
    }
    s.FindOrigin = fbCursor;
    if (sink->BreakHit()) {
      broken = true;
      break;
    }
    if (local.size() > kLocalBatch) flush();
    if (broken) break;
  }
  if (!broken) flush();
  BusyEnd();
  st.RedrawAfterFind = true;
  st.LastOpFind = true;
  v.Found.shown = false;
  if (v.Marker0.set && v.Marker0.line <= v.LineCount()) {
    v.CurLine = v.Marker0.line;
    v.CurCol = v.Marker0.col;
    v.TopLine = v.Marker0.topLine;
    v.LeftCol = v.Marker0.leftCol;
  }
  v.LoadWorkLine();
  v.RedrawMode |= rmAll;
}

}  // namespace

bool SearchCommands(TTextView& v, const TViewCommand& c) {
  if (!v.Store) return false;
  switch (c.command) {
    case cmFind: FindCommand(v); break;
    case cmReplace: ReplaceCommand(v); break;
    case cmSearchAgain: SearchAgainCommand(v); break;
    case cmFindInWindow:
      // The pointer must have been stored as a TFindResultSink*, since a cast from void* cannot
      // adjust the address of a derived object.
      FindInWindowCommand(
          v, c.event ? static_cast<TFindResultSink*>(c.event->message.infoPtr) : nullptr);
      break;
    default: return false;
  }
  // The lines were read and written through the store; the working line is not stale.
  v.LineDone = true;
  return true;
}

void InstallSearchCommands() {
  RegisterViewCommandHandler(&SearchCommands);
  RegisterViewCommandCodes(cmFind, cmSearchAgain);
  RegisterViewCommandCodes(cmFindInWindow, cmFindInWindow);
  RegisterSearchStreamTypes();
}

}  // namespace quill
