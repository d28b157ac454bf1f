#include "lists/list_commands.h"

#include <algorithm>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/payloads.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "lists/list_dialog.h"
#include "lists/pick_list.h"
#include "lists/pick_menu.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/modal_view.h"
#include "textui/program.h"

namespace quill {
namespace {

// Low memory before a dialog is built: the program's out-of-memory report instead.
bool RoomForDialog() {
  if (MemAvail() >= kMemoryReserve) return true;
  if (TProgram::application)
    TProgram::application->OutOfMemory();
  else
    ReportOutOfMemory();
  return false;
}

// The text window in front (the clipboard window not counted).
TTextWindow* FrontTextWindow() {
  if (!TProgram::deskTop) return nullptr;
  for (TView* v : TProgram::deskTop->SubViews()) {
    auto* w = dynamic_cast<TTextWindow*>(v);
    if (w && !w->IsClipboard && w->View && w->View->Store) return w;
  }
  return nullptr;
}

bool OnDesktop(const TView* view) {
  if (!TProgram::deskTop) return false;
  const auto& views = TProgram::deskTop->SubViews();
  return std::find(views.begin(), views.end(), view) != views.end();
}

// "Ersetzen": the front text window keeps its own place in the list, asks its close question
// and shows the chosen file at its position.
void ReplaceFromPick(const TPickEntry& entry) {
  TTextWindow* front = FrontTextWindow();
  if (!front) return;
  TPickEntry own = front->View->GetPosition();
  own.FileName = front->View->Store->FileName;
  AddPickEntry(own);
  const std::string name = entry.FileName;
  Send<cmReopen>(front, evCommand, &name);
  // A text that could not be loaded has closed its window (after saying why); a cancelled
  // close question left the old text.
  if (!OnDesktop(front) || !front->View->Store) return;
  if (front->View->Store->FileName != ExpandPath(name)) return;
  front->Select();
  Send<cmSetPosition>(front, evCommand, &entry);
  RemovePickEntries(front->View->Store->FileName);
}

}  // namespace

void WindowListCommand() {
  for (;;) {
    if (!TProgram::deskTop || !RoomForDialog()) return;
    TModalView<TWindowListDialog> d(TListMode::Windows);
    d->SetWindows(BuildWindowList(*TProgram::deskTop));
    const uint16_t result = d.Run();
    TWindow* w = d->ChosenWindow();
    if (!w || !OnDesktop(w)) return;
    if (result == cmClose) {
      Message(w, evCommand, cmClose, nullptr);  // may destroy the window
      continue;
    }
    if (result != cmOK) return;
    if (w->GetState(sfMinimized)) Message(w, evCommand, cmMinimize, nullptr);
    w->Select();
    return;
  }
}

void PickListCommand() {
  TPickList& list = PickList();
  if (list.Count() == 0 || !RoomForDialog()) return;
  TModalView<TWindowListDialog> d(TListMode::Picks);
  d->SetPicks(list.Names());
  const uint16_t result = d.Run();
  const int index = d->ChosenIndex();
  if (result == cmCancel || index < 0 || index >= list.Count()) return;
  const TPickEntry entry = list.EntryAt(index);
  if (result == cmPickReplace && FrontTextWindow()) {
    ReplaceFromPick(entry);
    return;
  }
  if (result == cmPickOpen || result == cmPickReplace) OpenPickEntry(entry);
}

void OpenPickMenuEntry(int index) {
  TPickList& list = PickList();
  if (index < 0 || index >= list.Count()) return;
  const TPickEntry entry = list.EntryAt(index);
  OpenPickEntry(entry);
}

}  // namespace quill
