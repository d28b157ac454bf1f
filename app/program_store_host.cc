/*
 * Answers the callbacks of the line store: questions become message boxes, progress becomes status
 * line commands, and matters of the views go to the view host if there is one. A load or save
 * reports through LoadBegin, then LoadProgress, then LoadEnd, and the flag and tick kept between
 * these calls limit the drawing. The instance is shared through the program context, so a view
 * host set once serves every store that uses it.
 */
#include "app/program_store_host.h"

#include "common/commands.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "platform/clock.h"
#include "textui/desktop.h"
#include "textui/event.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {
namespace {

void Broadcast(TCommand command, void* info) {
  if (TProgram::deskTop == nullptr) return;
  TEvent e = TEvent::Command(command, info, evBroadcast);
  TProgram::deskTop->HandleEvent(e);
}

void ToStatusLine(TCommand command, const char* text) {
  if (TProgram::statusLine == nullptr) return;
  TEvent e = TEvent::Command(command, const_cast<char*>(text));
  TProgram::statusLine->HandleEvent(e);
  // The flush puts the change on the screen while the store is still working, without waiting for
  // the event loop.
  if (TProgram::application) TProgram::application->FlushScreen();
}

}  // namespace

void TProgramStoreHost::TextChanged(TTextStore& store, int line, int column, int lineDelta,
                                    int columnDelta) {
  // Unlike the rename calls below, a text change has no fallback to the desktop; without a view
  // host it is dropped.
  if (viewHost_) viewHost_->TextChanged(store, line, column, lineDelta, columnDelta);
}

bool TProgramStoreHost::AskSaveName(TTextStore& store, const std::string& title,
                                    const std::string& wildcard, std::string& name) {
  // Without a view host the answer is false and name stays as it was.
  return viewHost_ && viewHost_->AskSaveName(store, title, wildcard, name);
}

uint16_t TProgramStoreHost::Message(const std::string& text, uint16_t flags) {
  // The text goes in as an argument and not as the format, so a percent sign in a file name is
  // shown as it is.
  return MessageBox("%s", {text}, flags);
}

uint16_t TProgramStoreHost::SplitProblem() {
  // The literal is split after \x81 because the b that follows is a hex digit and would be read as
  // part of the escape. The answer is cmYes for wrapping the line and cmNo for cutting it.
  return RunMessageDialog("Problem",
                          "Die maximale Zeilenl\x84nge wird \x81"
                          "berschritten.",
                          {{"~U~mbrechen", cmYes, 0}, {"~A~bschneiden", cmNo, 0}}, 15);
}

void TProgramStoreHost::OutOfMemory() {
  ReportOutOfMemory();
}

void TProgramStoreHost::LoadBegin(uint16_t, const std::string& text) {
  std::string literal = FormatLiteral(text);
  // Clearing the flag lets the first report through even if it falls in the same tick as the last
  // one of an earlier load.
  progressShown_ = false;
  ToStatusLine(cmLoadBegin, literal.c_str());
}

// The stores report every line; the spinner turns at most once a tick, so that a long save
// is not slowed down by drawing. The first report after the message always shows.
void TProgramStoreHost::LoadProgress() {
  const uint32_t now = TickCount();
  // Reports at ticks 100, 100 and 101 turn the spinner twice; the second is skipped.
  if (progressShown_ && now == lastProgressTick_) return;
  progressShown_ = true;
  lastProgressTick_ = now;
  ToStatusLine(cmLoadProgress, nullptr);
}
void TProgramStoreHost::LoadEnd() {
  ToStatusLine(cmLoadEnd, nullptr);
}

void TProgramStoreHost::FileNameChanged(TTextStore& store) {
  if (viewHost_)
    viewHost_->FileNameChanged(store);
  else
    Broadcast(cmFileNameChanged, &store);
}

void TProgramStoreHost::StoreRenamed(TTextStore& store) {
  if (viewHost_)
    viewHost_->StoreRenamed(store);
  else
    Broadcast(cmStoreRenamed, &store);
}

TProgramStoreHost& ProgramStoreHost() {
  return Context().Service<TProgramStoreHost>();
}

}  // namespace quill
