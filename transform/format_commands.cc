#include "transform/format_commands.h"

#include <algorithm>
#include <string>

#include "common/options.h"
#include "editor/block_commands.h"
#include "editor/text_view.h"
#include "storage/text_store.h"
#include "transform/format_engine.h"
#include "transform/run_guard.h"
#include "transform/transform_dialogs.h"
#include "transform/transform_status.h"

namespace quill {
namespace {

TColumnRange OptionColumns() {
  return {Options().StartColumn, Options().EndColumn};
}

std::string WorkText(const TTextView& v) {
  return v.WorkLine.substr(0, static_cast<size_t>(std::clamp(v.WorkLen, 0, kMaxViewCol)));
}

void SetWorkText(TTextView& v, const std::string& s) {
  v.WorkLine = s.substr(0, static_cast<size_t>(kMaxViewCol));
  v.WorkLen = static_cast<int>(v.WorkLine.size());
  v.WorkLine.resize(static_cast<size_t>(kMaxViewCol), ' ');
}

// The cursor line read again from the store, as the restore point of "Linie wiederherstellen".
void RefetchCursorLine(TTextView& v) {
  v.CurLine = std::clamp(v.CurLine, 1, std::max(1, v.LineCount()));
  v.LoadWorkLine();
  v.FetchLine();
  v.LineDone = true;
  v.RedrawMode |= rmAll;
}

// The 0-based lines of a format run: the whole text up to the empty line past it, or the
// marked lines (a block ending in column 1 leaves that line out).
struct TLineRange {
  int first = 0;
  int last = 0;
};
TLineRange RangeOf(const TTextView& v, bool wholeText) {
  const int count = v.LineCount();
  if (wholeText) return {0, count};
  const int first = std::clamp(v.BlockBegin.line - 1, 0, count - 1);
  int last = v.BlockEnd.line - (v.BlockEnd.col == 1 ? 2 : 1);
  last = std::clamp(last, first, count - 1);
  return {first, last};
}

// Tells the user why a run ended early; the text keeps what was done up to there.
void ReportStop(TTextView& v, TRunGuard& guard, TRunStop stop) {
  switch (stop) {
    case TRunStop::None: return;
    case TRunStop::NoMemory: guard.ReportNoMemory(); return;
    case TRunStop::TooManyLines:
      EditorMessage("Der Text " + v.FileName() + " h\x84tte dann mehr als " +
                        std::to_string(MaxLines) + " Zeilen. Die Formatierung endet hier.",
                    mfError | mfOKButton);
      return;
  }
}

}  // namespace

void LimitBlockColumns(TTextView& v) {
  for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd})
    p->col = std::min(p->col, static_cast<int>(v.Line(p->line).size()) + 1);
  if (!(v.BlockBegin < v.BlockEnd)) v.BlockShown = false;
}

void LineBlocksOnly(TTextView& v) {
  SetColumnBlocks(false);
  LimitBlockColumns(v);
  v.RedrawMode |= rmAll;
}

void CentreOrJustifyLine(TTextView& v, bool justify) {
  const std::optional<TColumnRange> r = AskColumns(
      justify ? TColumnsDialog::JustifyLine : TColumnsDialog::CentreLine, OptionColumns());
  if (!r) {
    v.LineDone = true;
    return;
  }
  if (v.LineTouched) v.FetchLine();
  const std::string s = StripBlanks(WorkText(v));
  const int h = static_cast<int>(s.size());
  if (justify ? h > r->Width() : h >= r->Width()) {
    v.LineDone = true;  // the line stays as stored, not even stripped
    return;
  }
  SetWorkText(v, justify ? StretchedText(s, *r) : CentredText(s, *r));
}

void CentreBlock(TTextView& v) {
  v.LineDone = true;
  if (!v.BlockShown) return;
  const std::optional<TColumnRange> r = AskColumns(TColumnsDialog::CentreBlock, OptionColumns());
  if (!r) return;
  LineBlocksOnly(v);
  if (v.BlockEnd.col > 1) v.BlockEnd = {v.BlockEnd.line + 1, 1};
  v.BlockBegin.col = 1;
  {
    TRunGuard guard(v);
    TBusyMessage busy(hcFormattingText);
    const TRunStop stop = CentreLines(*v.Store, v.BlockBegin.line - 1, v.BlockEnd.line - 2, *r,
                                      [&busy] { busy.Step(); });
    busy.End();
    ReportStop(v, guard, stop);
  }
  v.CurLine = v.BlockBegin.line;
  v.CurCol = 1;
  RefetchCursorLine(v);
}

void FormatText(TTextView& v) {
  v.LineDone = true;
  const std::optional<TFormatChoice> c = AskFormatText(v.BlockShown, Options().EndColumn);
  if (!c) return;
  const TLineRange range = RangeOf(v, c->wholeText);
  TFormatRunResult result;
  {
    TRunGuard guard(v);
    TBusyMessage busy(hcFormattingText);
    result = FormatRun(*v.Store, range.first, range.last, c->lineLength, [&busy] { busy.Step(); });
    busy.End();
    ReportStop(v, guard, result.stop);
  }
  // The block ends at the end of the last formatted line (past the text for the whole text).
  v.BlockBegin.col = 1;
  v.BlockEnd = {result.last + 1, static_cast<int>(v.Line(result.last + 1).size()) + 1};
  v.RedrawMode |= rmAll;
}

void JustifyText(TTextView& v) {
  v.LineDone = true;
  const int remembered = v.CurLine;
  const std::optional<TJustifyChoice> c = AskJustifyText(v.BlockShown, OptionColumns());
  if (!c) return;
  const TLineRange range = RangeOf(v, c->wholeText);
  {
    TRunGuard guard(v);
    TBusyMessage busy(hcFormattingText);
    // Lines one shorter than the width, so that every stretched line has a gap to widen.
    const TFormatRunResult result =
        FormatRun(*v.Store, range.first, range.last, c->columns.end - c->columns.start,
                  [&busy] { busy.Step(); });
    LineBlocksOnly(v);
    v.BlockBegin.col = 1;
    v.BlockEnd = {c->wholeText ? v.LineCount() + 1 : result.last + 2, 1};
    TRunStop stop = result.stop;
    if (stop == TRunStop::None)
      stop = StretchParagraphs(*v.Store, range.first, result.last, c->columns,
                               [&busy] { busy.Step(); });
    busy.End();
    ReportStop(v, guard, stop);
  }
  v.CurLine = remembered;
  v.BlockBegin.col = 1;
  v.BlockEnd.col = 1;
  RefetchCursorLine(v);
}

}  // namespace quill
