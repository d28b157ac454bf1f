// The message row of message evaluation, shown in every text view of one file.
#include "editor/text_view.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// Keeps one message row for the whole program, tied to a file name, so each view of that file can
// show it. Showing and hiding change the shared state and then redraw those views, while Draw asks
// MessageRowHere and MessageRowY whether and where to paint it.
struct TMessageRow {
  bool shown = false;
  std::string fileName;
  std::string text;
};

TMessageRow& Row() {
  static TMessageRow row;
  return row;
}

void RedrawViewsOf(const std::string& fileName) {
  for (TTextView* v : TTextView::AllViews()) {
    if (!v->Store || v->FileName() != fileName) continue;
    v->RedrawMode |= rmAll;
    if (v->owner) v->UpdateView();
  }
}

}  // namespace

void TTextView::ShowMessageRow(const std::string& fileName, const std::string& text) {
  TMessageRow& row = Row();
  if (row.shown && row.fileName != fileName) HideMessageRow();
  row.shown = true;
  row.fileName = fileName;
  row.text = text;
  RedrawViewsOf(fileName);
}

void TTextView::HideMessageRow() {
  TMessageRow& row = Row();
  if (!row.shown) return;
  row.shown = false;
  RedrawViewsOf(row.fileName);
}

bool TTextView::MessageRowShown() {
  return Row().shown;
}

const std::string& TTextView::MessageRowText() {
  return Row().text;
}

bool TTextView::MessageRowHere() const {
  const TMessageRow& row = Row();
  return row.shown && Store && size.y > 1 && Store->FileName == row.fileName;
}

int TTextView::MessageRowY() const {
  return CurLine == 1 ? size.y - 1 : 0;
}

}  // namespace quill
