/*
 * Wires the editor into a program context: InstallEditor registers commands and stream types, then
 * sets up the store host and the closed-window store. Finally it hands over functions through
 * which code that does not know TTextWindow can create and recognise text windows. Files opened
 * through OpenMarkerFile are validated before InsertTextWindow puts them on the desktop.
 */
#include "editor/editor_module.h"

#include "common/program_context.h"
#include "editor/block_commands.h"
#include "editor/closed_window.h"
#include "editor/edit_commands.h"
#include "editor/editor_store_host.h"
#include "editor/result_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/text_windows.h"
#include "editor/view_stream.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

// The window goes in first, since its icon is placed relative to w->Next(). An icon that already
// has an owner stays where it is.
void InsertTextWindow(TTextWindow* w) {
  if (!w || !TProgram::deskTop) return;
  TProgram::deskTop->Insert(w);
  if (w->icon && !w->icon->owner) TProgram::deskTop->InsertBefore(w->icon, w->Next());
  w->Select();
}

void InstallEditor() {
  InstallEditor(Context());
}

void InstallEditor(TProgramContext& context) {
  // A repeated call for the same context ends here, before anything is registered twice.
  if (!context.BeginInstall("editor")) return;
  DeclareEditorCommands(context.Commands());
  InstallTextViewCommands();
  // The other command families of the view register here, in this order.
  InstallEditCommands();
  InstallBlockCommands();
  RegisterEditorStreamTypes();
  RegisterResultWindowStreamTypes();
  if (&StoreHost() != &EditorStoreHost()) SetStoreHost(&EditorStoreHost());
  InitClosedWindowStore();
  // A function set earlier is kept.
  if (!TTextView::OpenMarkerFile) {
    TTextView::OpenMarkerFile = [](const std::string& name) -> TTextWindow* {
      if (!TProgram::deskTop) return nullptr;
      auto* w = new TTextWindow(TProgram::deskTop->GetExtent(), name);
      // The window has no owner yet, so a failed one must be deleted here.
      if (!w->Valid(cmValid)) {
        delete w;
        return nullptr;
      }
      InsertTextWindow(w);
      return w;
    };
  }
  TTextWindowKind kind;
  kind.create = [](const TRect& r, const std::string& name) -> TWindow* {
    return new TTextWindow(r, name);
  };
  kind.createClipboard = [](const TRect& r) -> TWindow* { return new TTextWindow(r, "", true); };
  kind.isTextWindow = [](const TView* v) { return dynamic_cast<const TTextWindow*>(v) != nullptr; };
  kind.isClipboard = [](const TView* v) {
    auto* w = dynamic_cast<const TTextWindow*>(v);
    return w != nullptr && w->IsClipboard;
  };
  SetTextWindowKind(std::move(kind));
}

}  // namespace quill
