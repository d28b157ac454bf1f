/*
 * Chains a guard in front of the current store host for as long as it lives. The constructor
 * remembers that host and the update hold, and the destructor puts both back, so nested guards
 * must end in the reverse order of their making. Text changes and memory reports get work of their
 * own here; the other calls go straight on to the remembered host.
 */
#include "transform/run_guard.h"

#include "common/message_box.h"
#include "editor/markers.h"
#include "editor/text_view.h"
#include "storage/text_store.h"

namespace quill {

TRunGuard::TRunGuard(TTextView& view)
    : view_(view), inner_(&StoreHost()), heldBefore_(TTextView::UpdatesHeld) {
  SetStoreHost(this);
  TTextView::UpdatesHeld = true;
  if (view_.Store) {
    // CentreLines and StretchParagraphs stop as soon as Valid is false, so a run starts with it
    // set.
    view_.Store->Valid = true;
    view_.Store->Status = tsOk;
  }
}

TRunGuard::~TRunGuard() {
  SetStoreHost(inner_);
  TTextView::UpdatesHeld = heldBefore_;
  if (view_.Store) {
    view_.Store->Valid = true;
    view_.Store->Status = tsOk;
  }
}

void TRunGuard::ReportNoMemory() {
  // At most one report a guard: ReportStop after an OutOfMemory call finds the flag set.
  if (!reported_) {
    reported_ = true;
    inner_->OutOfMemory();
  }
}

void TRunGuard::TextChanged(TTextStore& store, int line, int column, int lineDelta,
                            int columnDelta) {
  // The store counts lines from 0, the view's cursor from 1.
  if (&store == view_.Store)
    AdjustForTextChange(view_.CurLine, view_.CurCol, line + 1, column, lineDelta, columnDelta);
  inner_->TextChanged(store, line, column, lineDelta, columnDelta);
}

uint16_t TRunGuard::Message(const std::string& text, uint16_t flags) {
  return inner_->Message(text, flags);
}
uint16_t TRunGuard::SplitProblem() {
  return inner_->SplitProblem();
}
void TRunGuard::OutOfMemory() {
  ReportNoMemory();
}
void TRunGuard::LoadBegin(uint16_t messageNumber, const std::string& text) {
  inner_->LoadBegin(messageNumber, text);
}
void TRunGuard::LoadProgress() {
  inner_->LoadProgress();
}
void TRunGuard::LoadEnd() {
  inner_->LoadEnd();
}
bool TRunGuard::AskSaveName(TTextStore& store, const std::string& title,
                            const std::string& wildcard, std::string& name) {
  return inner_->AskSaveName(store, title, wildcard, name);
}
void TRunGuard::FileNameChanged(TTextStore& store) {
  inner_->FileNameChanged(store);
}
void TRunGuard::StoreRenamed(TTextStore& store) {
  inner_->StoreRenamed(store);
}

}  // namespace quill
