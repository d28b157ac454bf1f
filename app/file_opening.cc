/*
 * Turns names and masks into text windows on the desktop. Command-line parameters are resolved to
 * an existing file, a set of matches or a new name, and each resulting name passes through
 * OpenFileWindow, which creates the window, has it accepted and offers a recovery copy. Between
 * files the input is polled, and two shared flags, BreakRequest and AbortLoading, stop the
 * remaining work. LoadingFiles is set while a batch or a single command-line name is being opened.
 */
#include "app/file_opening.h"

#include <vector>

#include "app/ctrl_break.h"
#include "app/editor_app.h"
#include "app/recovery_offer.h"
#include "common/message_box.h"
#include "editor/text_windows.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "textui/desktop.h"
#include "textui/event.h"
#include "textui/program.h"
#include "textui/window.h"

namespace quill {

namespace {

constexpr size_t kMemoryReserve = 8192;

void ReportNoMatch(const std::string& mask) {
  MessageBox("\xAE%s\xAF: Keine passenden Dateien gefunden!", {mask}, mfError | mfOKButton);
}

TRect WholeDesktop() {
  if (TProgram::deskTop == nullptr) return TRect(0, 0, 80, 23);
  return TRect(0, 0, TProgram::deskTop->size.x, TProgram::deskTop->size.y);
}

// Through the application's virtual report, so that a derived program can change it.
void OutOfMemoryReport() {
  if (TEditorApp* app = TEditorApp::Instance())
    app->OutOfMemory();
  else
    ReportOutOfMemory();
}

}  // namespace

void InsertIcon(TWindow* w) {
  if (w == nullptr || TProgram::deskTop == nullptr) return;
  if (w->icon == nullptr) {
    TWindow* icon = w->CreateIcon(w->title);
    // CreateIcon may already have set the field itself; its result is stored only when it has not.
    if (w->icon == nullptr) w->icon = icon;
  }
  // Right behind its window, as the editor keeps them.
  if (w->icon && w->icon->owner == nullptr) TProgram::deskTop->InsertBefore(w->icon, w->Next());
}

bool LowMemory() {
  return MemAvail() < kMemoryReserve;
}

TRect NewWindowBounds() {
  TRect whole = WholeDesktop();
  if (TProgram::deskTop == nullptr) return whole;
  const TTextWindowKind& kind = TextWindowKind();
  TView* front = TProgram::deskTop->FirstThat(
      [&](TView* v) { return kind.isTextWindow(v) && !kind.isClipboard(v); });
  if (front == nullptr) return whole;
  TRect r = front->GetBounds();
  // Only the top-left corner moves: a front window from (0,0) to (80,23) gives (1,1) to (80,23).
  // Each further window is one column and one row smaller, until MinWinSize is undercut and the
  // whole desktop is used again.
  r.a.x += 1;
  r.a.y += 1;
  bool fits = r.a.x >= 0 && r.a.y >= 0 && r.b.x <= whole.b.x && r.b.y <= whole.b.y &&
              r.b.x - r.a.x >= MinWinSize.x && r.b.y - r.a.y >= MinWinSize.y;
  return fits ? r : whole;
}

// Takes ownership of the window: after a nullptr result it is already deleted and must not be
// touched.
TWindow* InsertValidWindow(TWindow* w) {
  if (w == nullptr) {
    OutOfMemoryReport();
    return nullptr;
  }
  // Measured once, before the delete below can free memory and change the answer that decides on
  // the report.
  bool low = LowMemory();
  if (low || !w->Valid(cmValid) || TProgram::deskTop == nullptr) {
    delete w;
    if (low) OutOfMemoryReport();
    return nullptr;
  }
  TProgram::deskTop->Insert(w);
  InsertIcon(w);
  return w;
}

TWindow* OpenFileWindow(const std::string& name) {
  const TTextWindowKind& kind = TextWindowKind();
  if (!kind.create) return nullptr;
  TWindow* w = InsertValidWindow(kind.create(NewWindowBounds(), name));
  // A recovery copy from an ended session is offered before the user edits the text.
  if (w) OfferRecovery(w);
  return w;
}

void OpenMatchingFiles(const std::string& mask) {
  // A request still pending blocks the whole mask; this function never clears it, the command-line
  // loop does.
  if (BreakRequest) return;
  std::vector<std::string> found = FindFiles(mask);
  if (found.empty()) {
    if (HasWildcards(mask))
      ReportNoMatch(mask);
    else
      OpenFileWindow(mask);
    return;
  }
  // Reset for each mask, but left set when loading is aborted, so that the caller's loop stops as
  // well.
  AbortLoading = false;
  LoadingFiles = true;
  for (const std::string& name : found) {
    PollForBreak();
    if (BreakRequest || AbortLoading) break;
    OpenFileWindow(name);
  }
  LoadingFiles = false;
}

void OpenCommandLineFiles(const TArgs& args, std::string_view defaultExtension) {
  const bool report = !NoReportSwitch(args);
  const std::string ext =
      defaultExtension.empty() ? std::string("*") : std::string(defaultExtension);
  // A name opened as it is counts as loading files too: running out of memory then offers to
  // stop opening the rest.
  auto openOne = [](const std::string& name) {
    LoadingFiles = true;
    OpenFileWindow(name);
    LoadingFiles = false;
  };
  AbortLoading = false;
  for (const std::string& param : FileMasks(args)) {
    if (IsDirectory(param)) {
      if (report) ReportNoMatch(param);
    } else if (!HasWildcards(param) && FileExists(param)) {
      // A name that exists is opened as it is (".profile" is a file, not "*.profile").
      openOne(param);
    } else {
      // With the default extension TXT, LETTER is looked for first as it is, then as LETTER.TXT;
      // if neither exists, a new text LETTER.TXT is opened. Without a default the second search is
      // LETTER.*, and the new text is named plain LETTER, since "*" serves only for searching.
      std::string mask = ApplyLeadingDotRule(param);
      if (!FindFiles(mask).empty()) {
        OpenMatchingFiles(mask);
      } else if (HasExtension(mask)) {
        if (HasWildcards(mask)) {
          if (report) ReportNoMatch(mask);
        } else {
          openOne(mask);
        }
      } else {
        std::string withExt = mask + "." + ext;
        if (!FindFiles(withExt).empty()) {
          OpenMatchingFiles(withExt);
        } else if (HasWildcards(mask)) {
          if (report) ReportNoMatch(mask);
        } else {
          openOne(defaultExtension.empty() ? mask : mask + "." + std::string(defaultExtension));
        }
      }
    }
    if (AbortLoading) break;
    PollForBreak();
    if (BreakRequest) {
      // Cleared once it has been acted on; otherwise the next OpenMatchingFiles would return at
      // once.
      BreakRequest = false;
      MessageBox(
          "\x99"
          "ffnen der Dateien unterbrochen.",
          mfInformation | mfOKButton);
      break;
    }
  }
}

void PollForBreak() {
  TProgram* app = TProgram::application;
  // A scripted display delivers its input in order through the event loop only.
  if (app == nullptr || app->Display().Scripted()) return;
  std::vector<TInputEvent> input;
  // The zero timeout keeps a long operation from waiting here for input. Keys are handed back to
  // the program as events, while a break may only set BreakRequest, which callers must test
  // afterwards.
  if (!app->Display().ReadInput(input, 0)) return;
  for (const TInputEvent& e : input) {
    if (e.kind == TInputKind::Break) {
      HandleCtrlBreak();
    } else if (e.kind == TInputKind::Key) {
      app->PutEvent(TEvent::Key(e.keyCode, e.shiftState));
    } else if (e.kind == TInputKind::Resize) {
      app->SetScreenSize(e.width, e.height);
    }
  }
}

}  // namespace quill
