#include "search/find_all.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/commands.h"
#include "common/message_box.h"
#include "editor/result_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/clock.h"
#include "search/find_engine_results.h"
#include "search/search_settings.h"
#include "search/search_status.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

// The result list as the text views fill it.
class TResultListSink : public TFindResultSink {
 public:
  explicit TResultListSink(TSearchResultList& list) : list_(list) {}

  bool DialogPending() const override { return list_.DialogPending; }
  void ClearDialogPending() override { list_.DialogPending = false; }
  // A stop mark, a full table or no memory: no text takes more entries.
  bool Stopped() const override { return list_.Status != kResultListOk; }
  void Add(const std::string& entry) override { list_.Add(entry); }
  void AddAll(const std::vector<std::string>& entries) override { list_.AddAll(entries); }
  // Looks at the waiting input at most once a tick.
  bool BreakHit() const override {
    if (TProgram::ctrlBreakHit) return true;
    const uint32_t now = TickCount();
    if (now == lastPoll_ || !TProgram::application) return false;
    lastPoll_ = now;
    return TProgram::application->PollBreak();
  }

 private:
  TSearchResultList& list_;
  mutable uint32_t lastPoll_ = 0;
};

bool IsTextWindow(const TView* v) {
  auto* w = dynamic_cast<const TTextWindow*>(v);
  return w && !w->IsClipboard && w->View && w->View->Store;
}

// The text windows of the desktop, front to back.
std::vector<TTextWindow*> TextWindows() {
  std::vector<TTextWindow*> out;
  if (!TProgram::deskTop) return out;
  for (TView* v : TProgram::deskTop->SubViews())
    if (IsTextWindow(v)) out.push_back(static_cast<TTextWindow*>(v));
  return out;
}

bool OnDesktop(const TView* v) {
  if (!TProgram::deskTop) return false;
  for (TView* s : TProgram::deskTop->SubViews())
    if (s == v) return true;
  return false;
}

void OutOfMemory() {
  if (TProgram::application) TProgram::application->OutOfMemory();
}

}  // namespace

void FindInAllFiles() {
  FindInAllFiles(std::make_unique<TSearchResultList>());
}

TSearchResultWindow* FindInAllFiles(std::unique_ptr<TSearchResultList> list) {
  TSearchState& st = SearchState();
  TSearchSettings& s = SearchSettings();
  st.FoundCount = 0;
  const bool dialog = list->DialogPending;
  st.SearchCancelled = false;
  NewCommandStamp();
  TProgram::ctrlBreakHit = false;
  TResultListSink sink(*list);
  bool asked = !dialog;
  bool full = false;
  for (TTextWindow* w : TextWindows()) {
    if (TProgram::ctrlBreakHit || st.SearchCancelled || list->StopMarked()) break;
    // Closed meanwhile (by a macro, say), or a second window of a text already searched: its
    // cursor stays where it is.
    if (!OnDesktop(w) || w->View->Store->SearchStamp == st.CommandStamp) continue;
    w->View->RunCommand(cmTextStart);  // Ctrl+PgUp: from the beginning, the old place kept
    Message(w, evCommand, cmFindInWindow, &sink);
    // The dialog could not be made: the command ends as if cancelled.
    if (list->DialogPending) break;
    asked = true;
    full = list->Full();
    const bool noMemory = list->Status == kCollectionNoRoom && !full;
    if (MemoryShort() || noMemory || list->StopMarked() || TProgram::ctrlBreakHit ||
        st.SearchCancelled) {
      if (TProgram::ctrlBreakHit)
        MessageBox("Suche abgebrochen.", mfInformation | mfOKButton);
      else if (!st.SearchCancelled)
        OutOfMemory();
      list->SetStopMark();
      break;
    }
    if (full) break;  // no room for more: what was found is shown
  }
  TProgram::ctrlBreakHit = false;
  // Search again goes on from the cursor, forward.
  s.FindOrigin = fbCursor;
  s.FindDirection = fdForward;
  if (list->StopMarked() || st.SearchCancelled || !asked) return nullptr;
  if (list->Count() == 0) {
    MessageBox("Text nicht gefunden!", mfError | mfOKButton);
    return nullptr;
  }
  const int count = list->Count();
  TSearchResultWindow* w = OpenResultWindow("Suchen: " + s.FindText, list.release());
  if (!w) return nullptr;
  StatusReport("Suchen in allen Dateien: " + std::to_string(st.FoundCount) + " Stellen gefunden.");
  if (full)
    MessageBox("Zu viele Fundstellen: die Liste zeigt nur die ersten " + std::to_string(count) +
                   " Zeilen.",
               mfInformation | mfOKButton);
  return w;
}

void ReplaceInAllFiles() {
  TDeskTop* desk = TProgram::deskTop;
  TSearchState& st = SearchState();
  if (!desk) return;
  // The first text window from the current one on, in window order.
  std::vector<TView*> order = desk->SubViews();
  size_t start = 0;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == desk->current) start = i;
  TTextWindow* first = nullptr;
  for (size_t k = 0; k < order.size() && !first; ++k) {
    TView* v = order[(start + k) % order.size()];
    if (!IsTextWindow(v)) continue;
    v->Select();
    TEvent e = TEvent::Command(cmReplace);
    v->HandleEvent(e);
    if (e.what == evNothing) first = static_cast<TTextWindow*>(v);
  }
  if (!first) return;
  long found = st.FoundCount, replaced = st.ReplacedCount;
  // Each text once, however many windows show it: a replacement that contains the text it
  // replaces would otherwise be replaced again in the second window.
  std::set<const TTextStore*> done{first->View->Store};
  for (TTextWindow* w : TextWindows()) {
    if (st.SearchCancelled) break;
    if (!OnDesktop(w) || w == first || !done.insert(w->View->Store).second) continue;
    w->Select();
    w->View->RunCommand(cmTextStart);
    Message(w, evCommand, cmSearchAgain, nullptr);
    found += st.FoundCount;
    replaced += st.ReplacedCount;
  }
  if (OnDesktop(first)) first->Select();
  if (st.SearchCancelled && found == 0) return;
  StatusReport("Ersetzen in allen Dateien: " + std::to_string(found) + " Stellen gefunden, " +
               std::to_string(replaced) + " ersetzt.");
}

}  // namespace quill
