/*
 * Steps through the error list and brings text views to the chosen position. The navigator finds
 * or opens the window of the error's file, then sends cmGotoError to the desktop; ViewCommands
 * receives it in a text view and GotoError places the cursor. The menu commands take the other
 * direction, from a view through ShowErrorCommand back into the navigator. InstallErrorNavigation
 * has to run first, since it registers the view handler and keeps the stored positions in line
 * with edits.
 */
#include "devtools/error_navigation.h"

#include <algorithm>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "editor/markers.h"
#include "editor/result_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

// The text view of the window in front, when that is a text window.
TTextView* FocusedTextView() {
  if (!TProgram::deskTop) return nullptr;
  auto* w = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  return w && !w->IsClipboard ? w->View : nullptr;
}

void OpenFileWindow(const std::string& name) {
  std::string copy = name;
  if (!TProgram::application) return;
  TEvent e = TEvent::Command(cmOpenFile, &copy);
  TProgram::application->HandleEvent(e);
  // An event the application has not consumed still carries its type; the OpenMarkerFile hook, if
  // set, then opens the file instead.
  if (e.what != evNothing && TTextView::OpenMarkerFile) TTextView::OpenMarkerFile(copy);
}

void Activate(TWindow& w) {
  if (w.GetState(sfMinimized)) w.SetState(sfMinimized, false);
  if (!w.GetState(sfVisible)) w.Show();
  w.Select();
}

bool ViewCommands(TTextView& view, const TViewCommand& c) {
  switch (c.command) {
    case cmGotoError: {
      const auto* info =
          c.event ? static_cast<const TErrorInfo*>(c.event->message.infoPtr) : nullptr;
      // The error sent with the command goes first; without one the navigator's current error is
      // used.
      return GotoError(view, info ? info : ErrorNavigator().CurrentInfo());
    }
    case cmShowError:
    case cmPrevError:
    case cmNextError: {
      view.LineDone = true;
      ShowErrorCommand(c.command);
      return true;
    }
    default: return false;
  }
}

}  // namespace

void TErrorNavigator::Replace(TErrorList&& list, uint16_t current) {
  list_ = std::move(list);
  // Tests list_, not the parameter, which has just been moved from. An index past the end counts
  // as no error: with three records, current 3 becomes kNoCurrentError.
  current_ = list_.Empty() || current >= list_.Count() ? kNoCurrentError : current;
}

void TErrorNavigator::Clear() {
  list_.Clear();
  current_ = kNoCurrentError;
}

bool TErrorNavigator::CanShow() const {
  return current_ != kNoCurrentError && !list_.Empty();
}
bool TErrorNavigator::CanPrev() const {
  return CanShow() && current_ > 0;
}
bool TErrorNavigator::CanNext() const {
  return CanShow() && current_ + 1 < list_.Count();
}

const TErrorInfo* TErrorNavigator::CurrentInfo() const {
  return CanShow() ? &list_.At(current_) : nullptr;
}

TShowError TErrorNavigator::Prev() {
  if (!CanPrev()) return TShowError::Nothing;
  // The index moves before the error is shown and stays there if showing fails, so ReportShowError
  // names the right file and the next step goes on from here.
  --current_;
  return Show();
}

TShowError TErrorNavigator::Next() {
  if (!CanNext()) return TShowError::Nothing;
  ++current_;
  return Show();
}

TShowError TErrorNavigator::Show() {
  if (!CanShow() || !TProgram::deskTop) return TShowError::Nothing;
  // A copy, because opening a file and sending commands run other code while the record is still
  // needed.
  const TErrorInfo info = list_.At(current_);
  TTextView* focused = FocusedTextView();
  // A named file needs a window only if it is not already in the focused view. An error without a
  // file stays in the focused view or, when there is none, goes to the window of the last active
  // one.
  if (!info.File.empty() && (!focused || focused->FileName() != info.File)) {
    TTextWindow* w = FindTextWindowOf(info.File);
    if (!w) {
      // A name that is no file (a tool's name in its message, say) gets no empty window.
      if (!FileExists(info.File)) return TShowError::OpenFailed;
      OpenFileWindow(info.File);
      // OpenFileWindow reports no result, so finding the window now is the test of success.
      w = FindTextWindowOf(info.File);
    }
    if (!w) return TShowError::OpenFailed;
    Activate(*w);
  } else if (info.File.empty() && !focused && TTextView::LastActive) {
    if (auto* w = dynamic_cast<TWindow*>(TTextView::LastActive->owner)) Activate(*w);
  }
  TErrorInfo copy = info;
  if (!Message(TProgram::deskTop, evCommand, cmGotoError, &copy)) return TShowError::NoView;
  return TShowError::Shown;
}

void TErrorNavigator::TextChanged(const std::string& fileName, int line, int column, int lineDelta,
                                  int columnDelta) {
  list_.TextChanged(fileName, line, column, lineDelta, columnDelta);
}

void TErrorNavigator::Renamed(const std::string& oldName, const std::string& newName) {
  list_.Renamed(oldName, newName);
}

void ReportShowError(TShowError result, const char* noViewText) {
  const TErrorInfo* info = ErrorNavigator().CurrentInfo();
  if (result == TShowError::OpenFailed && info) {
    MessageBox("%s", {"Fehlerposition: " + info->File + "(" + std::to_string(info->Line) + ")"},
               mfInformation | mfOKButton);
  } else if (result == TShowError::NoView) {
    MessageBox("%s", {std::string(noViewText)}, mfError | mfOKButton);
  }
}

void ShowErrorCommand(uint16_t command) {
  TErrorNavigator& n = ErrorNavigator();
  const TShowError r = command == cmPrevError   ? n.Prev()
                       : command == cmNextError ? n.Next()
                                                : n.Show();
  ReportShowError(r, kMsgNoViewForError);
}

TErrorNavigator& ErrorNavigator() {
  return Context().Service<TErrorNavigator>();
}

std::string ErrorRowText(const TErrorInfo& info) {
  std::string s = " Fehler";
  if (info.Number != 0) s += " " + std::to_string(info.Number);
  if (!info.Message.empty()) s += (info.Number != 0 ? ": " : " : ") + info.Message;
  return s;
}

bool GotoError(TTextView& view, const TErrorInfo* info) {
  if (!info || !view.Store) return false;
  view.LineDone = true;
  if (info->Line != 0) view.CurLine = std::clamp<int>(info->Line, 1, std::max(1, view.LineCount()));
  if (info->Column != 0) view.CurCol = std::clamp<int>(info->Column, 1, kMaxViewCol);
  TTextView::ShowMessageRow(view.FileName(), ErrorRowText(*info));
  view.KeepCursorVisible();
  // Keep the line above the error in sight.
  if (view.CurLine == view.TopLine && view.CurLine > 1) --view.TopLine;
  view.RedrawMode |= rmAll;
  return true;
}

void InstallErrorNavigation() {
  // The view families belong to the program context; the markers' followers to the process.
  RegisterViewCommandHandler(&ViewCommands);
  // Later calls still register the view handler but add no second follower, which would shift each
  // position twice. The lambdas look the navigator up at each call, so they reach the service of
  // the context then in force.
  static bool following = false;
  if (following) return;
  following = true;
  AddPositionFollower({[](const std::string& file, int line, int col, int ld, int cd) {
                         ErrorNavigator().TextChanged(file, line, col, ld, cd);
                       },
                       [](const std::string& oldName, const std::string& newName) {
                         ErrorNavigator().Renamed(oldName, newName);
                       }});
}

}  // namespace quill
