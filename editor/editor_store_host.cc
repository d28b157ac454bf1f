/*
 * Carries the notices and questions of a text store to the user interface. A change goes as a
 * broadcast through the desktop, then directly to views outside it, and last to the textChanged
 * subscribers. Without a desktop the broadcasts are dropped and AskSaveName answers false.
 */
#include "editor/editor_store_host.h"

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/message_box.h"
#include "common/payloads.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "editor/text_view.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
#include "textui/modal_view.h"
#include "textui/program.h"

namespace quill {

void TEditorStoreHost::TextChanged(TTextStore& store, int line, int column, int lineDelta,
                                   int columnDelta) {
  TTextChangedInfo info{&store, line, column, lineDelta, columnDelta};
  if (TProgram::deskTop) {
    Send<cmTextChanged>(TProgram::deskTop, evBroadcast, &info);
  }
  // Views that are not on the desktop (yet) follow as well.
  TEvent e = EventOf<cmTextChanged>(&info, evBroadcast);
  for (TTextView* v : TTextView::AllViews()) {
    // A view whose window sits on the desktop was reached by the broadcast above. Serving it again
    // would apply the change twice, so one inserted line would shift its positions by two.
    if (v->Store != &store ||
        (TProgram::deskTop && v->owner && v->owner->owner == TProgram::deskTop))
      continue;
    // A handler may clear the event it receives, so each view gets a fresh copy.
    TEvent copy = e;
    v->HandleEvent(copy);
  }
  Events().textChanged.Emit(info);
}

uint16_t TEditorStoreHost::Message(const std::string& text, uint16_t flags) {
  return EditorMessage(text, flags);
}

// An untitled text asks for its name in the same dialog as "save as" (history 100).
bool TEditorStoreHost::AskSaveName(TTextStore&, const std::string& title,
                                   const std::string& wildcard, std::string& name) {
  if (!TProgram::deskTop || !TProgram::application) return false;
  TModalView<TFileDialog> d(wildcard, title, "~N~ame", fdOKButton | fdHelpButton, 100);
  d->helpCtx = hcSaveAsDialog;
  if (!d.Valid()) return false;
  const uint16_t result = d.Run();
  std::string chosen = d->GetFileName();
  if (result == cmCancel) return false;
  // "NOTES." becomes "NOTES", and a lone dot becomes empty, which counts as no answer. The
  // caller's name is written only on success.
  if (!chosen.empty() && chosen.back() == '.') chosen.pop_back();
  if (chosen.empty()) return false;
  name = chosen;
  return true;
}

void TEditorStoreHost::OutOfMemory() {
  ReportOutOfMemory();
}

void TEditorStoreHost::FileNameChanged(TTextStore& store) {
  if (TProgram::deskTop) Send<cmFileNameChanged>(TProgram::deskTop, evBroadcast, &store);
}

void TEditorStoreHost::StoreRenamed(TTextStore& store) {
  if (TProgram::deskTop) Send<cmStoreRenamed>(TProgram::deskTop, evBroadcast, &store);
}

// The instance belongs to the context in force, so switching contexts also switches the host.
TEditorStoreHost& EditorStoreHost() {
  return Context().Service<TEditorStoreHost>();
}

}  // namespace quill
