// Shared parts of the editing commands: change notices, the block adjustment of one line and
// the small messages.
#include <algorithm>

#include "common/commands.h"
#include "common/message_box.h"
#include "editor/edit_commands_internal.h"
#include "editor/line_limit.h"
#include "editor/markers.h"
#include "storage/text_store.h"
#include "textui/event.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill::edit {

// inner_ must take the host in force before SetStoreHost installs the recorder. The other way
// round it would point at the recorder itself, and each forwarded call would recurse.
TChangeRecorder::TChangeRecorder() : inner_(&StoreHost()) {
  SetStoreHost(this);
}

TChangeRecorder::~TChangeRecorder() {
  Stop();
}

// Runs from Replay and again from the destructor. The active_ test makes the second run do
// nothing, so a host installed in the meantime is not overwritten with inner_.
void TChangeRecorder::Stop() {
  if (!active_) return;
  active_ = false;
  SetStoreHost(inner_);
}

// Only queues the change; the inner host hears of it in Replay. The entry keeps a bare pointer, so
// the store must outlive the queue.
void TChangeRecorder::TextChanged(TTextStore& store, int line, int column, int lineDelta,
                                  int columnDelta) {
  changes.push_back({&store, line, column, lineDelta, columnDelta});
}

uint16_t TChangeRecorder::Message(const std::string& text, uint16_t flags) {
  return inner_->Message(text, flags);
}
uint16_t TChangeRecorder::SplitProblem() {
  return inner_->SplitProblem();
}
// The flag tells LineNotAdded that the user has already been informed.
void TChangeRecorder::OutOfMemory() {
  reported = true;
  inner_->OutOfMemory();
}
void TChangeRecorder::LoadBegin(uint16_t n, const std::string& text) {
  inner_->LoadBegin(n, text);
}
void TChangeRecorder::LoadProgress() {
  inner_->LoadProgress();
}
void TChangeRecorder::LoadEnd() {
  inner_->LoadEnd();
}
bool TChangeRecorder::AskSaveName(TTextStore& store, const std::string& title,
                                  const std::string& wildcard, std::string& name) {
  return inner_->AskSaveName(store, title, wildcard, name);
}
void TChangeRecorder::FileNameChanged(TTextStore& store) {
  inner_->FileNameChanged(store);
}
void TChangeRecorder::StoreRenamed(TTextStore& store) {
  inner_->StoreRenamed(store);
}

// Stop comes first because StoreHost() in the loop has to be the inner host. With the recorder
// still installed, each notice would be appended to the list being walked.
void TChangeRecorder::Replay(TTextView& v) {
  Stop();
  for (const TTextChangedInfo& c : changes) {
    const int line = c.line + 1;
    AdjustForTextChange(v.BlockBegin.line, v.BlockBegin.col, line, c.column, c.lineDelta,
                        c.columnDelta);
    AdjustForTextChange(v.BlockEnd.line, v.BlockEnd.col, line, c.column, c.lineDelta,
                        c.columnDelta);
    if (v.Marker0.set)
      AdjustForTextChange(v.Marker0.line, v.Marker0.col, line, c.column, c.lineDelta,
                          c.columnDelta);
    if (c.store) StoreHost().TextChanged(*c.store, c.line, c.column, c.lineDelta, c.columnDelta);
  }
  changes.clear();
}

// Takes a view line, counted from 1, and converts it for the host. Marker0 is adjusted here
// directly, while block ends are left to the caller.
void SendChange(TTextView& v, int line, int col, int lineDelta, int colDelta) {
  if (!v.Store) return;
  if (v.Marker0.set)
    AdjustForTextChange(v.Marker0.line, v.Marker0.col, line, col, lineDelta, colDelta);
  StoreHost().TextChanged(*v.Store, line - 1, col, lineDelta, colDelta);
}

bool LineBlocks() {
  return BlockMode() == TBlockMode::Lines;
}

void InLineChange(TTextView& v, int col, int count) {
  if (count == 0) return;
  if (LineBlocks()) {
    for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd}) {
      if (p->line != v.CurLine) continue;
      // An insertion moves an edge standing at col, a deletion only those behind it. Deleting 4
      // characters at column 8 takes an edge at 10 to 6, which the clamp lifts to 8, where the gap
      // closed.
      if (count > 0 ? p->col >= col : p->col > col)
        p->col = std::clamp(p->col + count, col, kMaxViewCol + 1);
    }
  }
  // The notice moves what lies right of its column: an insertion at col carries along what
  // stands at col, a deletion leaves col in place.
  SendChange(v, v.CurLine, count > 0 ? col - 1 : col, 0, count);
}

void TrimWorkLen(TTextView& v) {
  // Clamping first keeps the index in the loop below inside the work line.
  v.WorkLen = std::clamp(v.WorkLen, 0, kMaxViewCol);
  while (v.WorkLen > 0 && v.WorkLine[static_cast<size_t>(v.WorkLen - 1)] == ' ') --v.WorkLen;
}

// The buffer is padded with blanks to its full width so that columns behind the text can be read
// and written. WorkLen is taken before the padding, and text beyond kMaxViewCol is cut off.
void SetWorkLine(TTextView& v, const std::string& s) {
  v.WorkLine = s.substr(0, kMaxViewCol);
  v.WorkLen = static_cast<int>(v.WorkLine.size());
  v.WorkLine.resize(kMaxViewCol, ' ');
}

std::string WorkText(const TTextView& v) {
  return v.WorkLine.substr(0, static_cast<size_t>(std::clamp(v.WorkLen, 0, kMaxViewCol)));
}

void ResetStoreState(TTextView& v) {
  if (!v.Store) return;
  v.Store->Status = tsOk;
  v.Store->Valid = true;
}

void StatusText(const char* text) {
  if (!TProgram::statusLine) return;
  TEvent e = TEvent::Command(cmLoadBegin, const_cast<char*>(text));
  TProgram::statusLine->HandleEvent(e);
}

void LineTooLong(TTextView& v) {
  EditorMessage("Zeile zu lang!", mfError | mfOKButton);
  v.CenterCursor();
}

}  // namespace quill::edit

namespace quill::edit {

// The store is made usable again even if no message follows. The line count then decides which
// cause is reported: at MaxLines the text is too long, below it memory ran out.
void LineNotAdded(TTextView& v, const TChangeRecorder& rec) {
  ResetStoreState(v);
  if (rec.reported) return;
  if (v.LineCount() >= MaxLines)
    ReportTextTooLong(v);
  else
    ReportOutOfMemory();
}

}  // namespace quill::edit
