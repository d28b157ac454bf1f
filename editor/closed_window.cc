/*
 * Keeps the last closed text window in a temporary file and rebuilds it on request. Writing stores
 * the desktop positions of window and icon, then both objects; reading expects exactly that order,
 * relinks the two and empties the file, so one close can be undone once. The file name and the
 * flag that says whether the file is filled live in a service of the program context.
 * UndoCloseWindow joins reading and inserting.
 */
#include "editor/closed_window.h"

#include <unistd.h>

#include <memory>

#include "common/message_box.h"
#include "common/program_context.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/view_stream.h"
#include "storage/swap_memory.h"
#include "storage/swap_temp_files.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/stream_file.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

// The closed-window slot: the file that holds the last closed window, and whether it does.
struct TClosedWindowSlot {
  std::string fileName;
  bool holds = false;
};

std::string& FileName() {
  return Context().Service<TClosedWindowSlot>().fileName;
}

bool& Holds() {
  return Context().Service<TClosedWindowSlot>().holds;
}

// The flag falls first, so a slot without a file is marked empty too. The early return keeps
// Create from being called with an empty name.
void Empty() {
  Holds() = false;
  if (FileName().empty()) return;
  TFileStream s(FileName(), TFileMode::Create);  // truncates
}

// Positions are stored from 1 so that 0 can mean "no view": the view at index 2 is written as 3.
int IndexIn(const TGroup* g, const TView* v) {
  return g && v ? g->IndexOf(v) + 1 : 0;
}

}  // namespace

const std::string& ClosedWindowFileName() {
  return FileName();
}

bool InitClosedWindowStore() {
  if (!FileName().empty()) return true;
  int fd = -1;
  std::string name = MakeTempFile(std::string(), fd);
  if (name.empty()) return false;
  ::close(fd);
  // The descriptor is no longer needed, because later accesses open the file by name.
  RegisterTempFile(name);
  FileName() = name;
  return true;
}

bool WriteClosedWindow(TTextWindow& w) {
  if (FileName().empty() && !InitClosedWindowStore()) return false;
  // A name of 79 characters still fits. With 80 the window stored earlier is dropped as well, so
  // an undo cannot bring back an older window by mistake.
  if (w.View && w.View->FileName().size() > 79) {
    Empty();  // the stored form cannot hold the name
    return false;
  }
  RegisterEditorStreamTypes();
  RegisterTextUiStreamTypes();
  Empty();
  TFileStream s(FileName(), TFileMode::Create);
  if (!s.IsOpen()) return false;
  const TGroup* owner = w.owner;
  {
    // Peer references are desktop positions; the file keeps those of the two objects.
    TPeerStoreScope scope(owner);
    s.WriteU16(static_cast<uint16_t>(IndexIn(owner, &w)));
    s.WriteU16(static_cast<uint16_t>(IndexIn(owner, w.icon)));
    Put<TView>(s, &w);
    Put<TView>(s, w.icon && w.icon->owner == owner ? w.icon : nullptr);
  }
  // Closing comes before the test so that an error while closing counts too. Only then may the
  // flag be set.
  s.Close();
  if (!s.Ok()) {
    Empty();
    return false;
  }
  Holds() = true;
  return true;
}

bool HasClosedWindow() {
  return Holds();
}

TTextWindow* ReadClosedWindow() {
  if (!Holds()) return nullptr;
  RegisterEditorStreamTypes();
  RegisterTextUiStreamTypes();
  TFileStream s(FileName(), TFileMode::OpenRead);
  if (!s.IsOpen()) {
    Holds() = false;
    return nullptr;
  }
  TPeerLoadScope scope;
  const int windowIndex = s.ReadU16();
  const int iconIndex = s.ReadU16();
  std::unique_ptr<TView> window(Get<TView>(s));
  std::unique_ptr<TView> icon(s.Ok() ? Get<TView>(s) : nullptr);
  auto* w = dynamic_cast<TTextWindow*>(window.get());
  if (s.Ok() && w) {
    // The table mirrors the old desktop order. Positions 3 and 5 give five slots, with the window
    // in slot 2, the icon in slot 4 and null elsewhere.
    std::vector<TView*> views(static_cast<size_t>(std::max({windowIndex, iconIndex, 0})), nullptr);
    if (windowIndex > 0) views[static_cast<size_t>(windowIndex - 1)] = w;
    if (iconIndex > 0 && icon) views[static_cast<size_t>(iconIndex - 1)] = icon.get();
    scope.Resolve(s, views);
  }
  s.Close();
  // The slot is emptied before the result is checked, so a window that cannot be rebuilt is not
  // tried again.
  Empty();
  if (!w || !s.Ok() || !w->View || !w->View->Valid(cmValid)) return nullptr;
  // On success each pointer is released, as the caller takes over both objects. If no usable icon
  // was read, the window makes a new one.
  if (auto* i = dynamic_cast<TWindowIcon*>(icon.get())) {
    i->icon = w;
    w->icon = i;
    icon.release();
  } else {
    w->icon = nullptr;
    w->CreateIcon(w->IconTitle());
  }
  window.release();
  w->AssignTwinNumberForRestore();
  return w;
}

void InsertRestoredWindow(TTextWindow* w) {
  if (!w || !TProgram::deskTop) return;
  const int wanted = w->number;
  // Number 0 cannot clash. The check must run before Insert, or the window would find itself among
  // the subviews.
  if (wanted != 0) {
    // The number may have been taken meanwhile.
    for (TView* v : TProgram::deskTop->SubViews())
      if (auto* other = dynamic_cast<TWindow*>(v);
          other && other->number == wanted && (other->state & sfVisible))
        w->number = SmallestFreeWindowNumber();
  }
  w->UpdateIcon();
  TProgram::deskTop->Insert(w);
  // The icon goes in front of the window's successor, which places it directly behind the window.
  if (w->icon) TProgram::deskTop->InsertBefore(w->icon, w->Next());
  w->Select();
  for (TTextWindow* twin : TextWindowsOf(w->View ? w->View->Store : nullptr)) twin->UpdateTitle();
  PlaySoundEvent("FENSTERAUF");
}

bool UndoCloseWindow() {
  TTextWindow* w = ReadClosedWindow();
  if (!w) return false;
  InsertRestoredWindow(w);
  return true;
}

}  // namespace quill
