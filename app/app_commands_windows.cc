// The window commands of the application: undo close, re-initialising the desktop, the
// clipboard, saving all texts, icons, about, wait, help and the accessory windows.
#include <chrono>
#include <set>
#include <thread>

#include "app/app_commands.h"
#include "app/app_state.h"
#include "app/config_search.h"
#include "app/critical_error.h"
#include "app/editor_app.h"
#include "app/file_opening.h"
#include "app/menu_bar.h"
#include "app/menu_window.h"
#include "common/commands.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"
#include "editor/closed_window.h"
#include "editor/text_window.h"
#include "editor/window_icon.h"
#include "storage/text_store.h"
#include "textui/button.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/help_viewer.h"
#include "textui/history_store.h"
#include "textui/static_text.h"

namespace quill {

// An empty store and a closed window that cannot be read back both leave w null and end in the
// same message box, with the desktop unchanged.
void UndoClose() {
  TTextWindow* w = HasClosedWindow() ? ReadClosedWindow() : nullptr;
  if (!w) {
    MessageBox("Fenster kann nicht wiederhergestellt werden.", mfError | mfOKButton);
    return;
  }
  // Numbered before the insertion and from the numbers free now, so the restored window cannot
  // share a number with one opened since it was closed.
  w->number = SmallestFreeWindowNumber();
  InsertRestoredWindow(w);
}

namespace {

// Empties the closed-window store: what it holds is read back and thrown away.
void ForgetClosedWindow() {
  if (!HasClosedWindow()) return;
  TTextWindow* w = ReadClosedWindow();
  if (w) {
    // Window and icon point at each other. Both links are cut before either object is deleted, so
    // neither destructor finds a pointer to its partner. Without an icon the delete works on
    // nullptr and does nothing.
    TWindow* icon = w->icon;
    w->icon = nullptr;
    if (icon) icon->icon = nullptr;
    delete icon;
    delete w;
  }
}

}  // namespace

void ReinitDesktop() {
  if (MessageBox("Wollen Sie wirklich alle Fenster l\x94schen und die Oberfl\x84"
                 "che neu "
                 "initialisieren?",
                 mfConfirmation | mfYesButton | mfNoButton) != cmYes)
    return;
  TDeskTop* desk = TProgram::deskTop;
  // Addresses of the views already asked. They are only compared, never followed, because a view
  // may be gone after its close command. A view that takes the command but stays open is not asked
  // again, so the loop ends.
  std::set<TView*> visited;
  TView* stop = nullptr;
  for (;;) {
    TView* next = nullptr;
    // The search starts over in the current subview list on each round, since a close can remove
    // views and would invalidate an iterator kept across rounds. Icons are passed over and get no
    // close command of their own.
    for (TView* v : desk->SubViews()) {
      if (visited.count(v) || dynamic_cast<TWindowIcon*>(v)) continue;
      next = v;
      break;
    }
    if (!next) break;
    visited.insert(next);
    const bool menuWindow = IsMenuWindow(next);
    TEvent e = TEvent::Command(menuWindow ? cmCloseMenuWindow : cmClose);
    next->HandleEvent(e);  // may destroy next
    // A view that leaves the command unhandled ends the loop, and the views not yet asked stay as
    // they are. Only e and the address of next are used here, as the view itself may be destroyed.
    if (e.what != evNothing) {
      stop = next;
      break;
    }
  }
  // The history is cleared only if the loop ended at the background. If another view stopped it,
  // or the list ran out, the history stays; the steps below run in every case.
  if (stop == desk->background) HistoryClear();
  Events().desktopCleared.Emit();
  ClearClipboardWindow();
  // Runs after the closing loop, so whatever the store holds by then is dropped as well.
  ForgetClosedWindow();
  desk->DrawView();
}

void ShowClipboardWindow() {
  auto* app = TEditorApp::Instance();
  // dynamic_cast passes nullptr through, so a missing application, a missing clipboard and a
  // clipboard of another type all end here without effect.
  if (auto* w = dynamic_cast<TTextWindow*>(app ? app->Clipboard() : nullptr)) w->ShowClipboard();
}

void ClearClipboardWindow() {
  auto* app = TEditorApp::Instance();
  // Sent straight to the clipboard window and not through the desktop, so cmClear cannot reach the
  // active text instead.
  if (TWindow* w = app ? app->Clipboard() : nullptr) Message(w, evCommand, cmClear, nullptr);
}

// Columns turns into Lines and every other mode into Columns. The mode is set before the
// broadcast, so views that react to it already read the new one.
void ToggleColumnMode() {
  SetBlockMode(BlockMode() == TBlockMode::Columns ? TBlockMode::Lines : TBlockMode::Columns);
  Message(TProgram::deskTop, evBroadcast, cmBlockModeChanged, nullptr);
  UpdateVariableMenuTexts();
}

bool SaveAllTexts() {
  // A non-null answer to the broadcast means that a save failed; nullptr means that no view
  // reported a failure. The result is also kept in the application state for later readers.
  AppState().saveAllFailed =
      Message(TProgram::deskTop, evBroadcast, cmSaveModified, nullptr) != nullptr;
  return !AppState().saveAllFailed;
}

void ArrangeIcons() {
  // Walks a copy of the list, because a handler may change the desktop's subviews. Each view gets
  // a fresh event, so one that clears its event does not hide the command from the next.
  for (TView* v : std::vector<TView*>(TProgram::deskTop->SubViews())) {
    TEvent e = TEvent::Command(cmArrangeIcon);
    v->HandleEvent(e);
  }
}

void AboutBox() {
  // The title literal is split after \x9A because the "b" and "e" that follow are hex digits and
  // would be read as part of the escape.
  auto* d = new TDialog(TRect(0, 0, 40, 11),
                        "\x9A"
                        "ber");
  d->options |= ofCentered;
  d->Insert(new TStaticText(TRect(12, 2, 27, 3), "Quillora Editor"));
  d->Insert(new TStaticText(TRect(14, 4, 26, 5), "Version 2.43"));
  d->Insert(new TButton(TRect(15, 7, 25, 9), "O~K~", cmOK, bfDefault));
  d->SelectNext(false);
  TProgram::application->ExecuteDialog(d);
}

void WaitFifthSecond() {
  // Flushed first so that what has been drawn is visible during the pause; the sleep blocks this
  // thread for 200 ms.
  if (TProgram::application) TProgram::application->FlushScreen();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void ShowHelp(uint16_t context) {
  auto* app = TEditorApp::Instance();
  if (!app || !app->HelpFile()) return;
  auto* w = new THelpWindow(app->HelpFile(), context);
  app->ExecuteDialog(w);
}

// A view that answers findCode must hand itself back as a TView pointer, since the answer is cast
// to that type unchecked. A window found this way keeps its own help context; helpContext is given
// only to a new one.
TWindow* ShowSingleWindow(TCommand findCode, const std::function<TWindow*()>& make,
                          THelpContext helpContext) {
  TDeskTop* desk = TProgram::deskTop;
  if (!desk) return nullptr;
  if (auto* found = static_cast<TView*>(Message(desk, evBroadcast, findCode, nullptr))) {
    found->Select();
    // Sent only while the window is minimized, where the same command brings it back from its
    // icon.
    if (found->GetState(sfMinimized)) Message(found, evCommand, cmMinimize, nullptr);
    return dynamic_cast<TWindow*>(found);
  }
  TWindow* w = make ? make() : nullptr;
  // An empty make function and one that returns nullptr are both reported as lack of memory.
  if (!w) {
    if (auto* app = TEditorApp::Instance()) app->OutOfMemory();
    return nullptr;
  }
  w->helpCtx = helpContext;
  return InsertValidWindow(w);
}

namespace {

// The program's services for the subsystems.
class TAppProgramHost : public TProgramHost {
 public:
  bool DeviceErrorRetry(int code) override {
    return CriticalErrorPrompt(code, 0) == TCriticalAnswer::Retry;
  }
  TWindow* OpenFile(const std::string& name) override { return RequestOpenFile(name); }
  TWindow* InsertWindow(TWindow* window) override { return InsertValidWindow(window); }
  TWindow* ShowSingleWindow(TCommand findCode, const std::function<TWindow*()>& make,
                            THelpContext helpContext) override {
    // The quill:: prefix is needed: without it the name would find this method and call itself
    // without end.
    return quill::ShowSingleWindow(findCode, make, helpContext);
  }
  std::string ConfigFileName(TConfigFile file) override {
    // The cast converts by number alone, so TConfigFile and TConfigKind must list the files in the
    // same order. The two methods below depend on this too.
    return ConfigFiles().Name(static_cast<TConfigKind>(file));
  }
  bool ConfigWriteBack(TConfigFile file) override {
    return ConfigFiles().WriteBack(static_cast<TConfigKind>(file));
  }
  void SetConfigFile(TConfigFile file, const std::string& name, bool writeBack) override {
    ConfigFiles().Name(static_cast<TConfigKind>(file)) = name;
    ConfigFiles().WriteBack(static_cast<TConfigKind>(file)) = writeBack;
  }
};

}  // namespace

TProgramHost& AppProgramHost() {
  static TAppProgramHost host;
  return host;
}

// Only visible views that clear the query count, and the bottom edge only moves up. With a bottom
// of 23, answers of 18, 15 and 20 give 18, then 15, and the 20 is ignored. A top at or above the
// area's own top is ignored as well, so the area never becomes empty through an answer.
TRect TileArea() {
  TDeskTop* desk = TProgram::deskTop;
  TRect r = desk->GetExtent();
  for (TView* v : std::vector<TView*>(desk->SubViews())) {
    if (!v->GetState(sfVisible)) continue;
    TEvent e = TEvent::Command(cmTileBottomQuery);
    v->HandleEvent(e);
    if (e.what == evNothing) {
      int top = static_cast<int>(e.message.infoLong);
      if (top > r.a.y && top < r.b.y) r.b.y = top;
    }
  }
  return r;
}

void AfterOpenFile(const std::string& name) {
  Events().fileOpened.Emit(name);
}

}  // namespace quill
