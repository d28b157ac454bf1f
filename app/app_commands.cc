// The file commands of the application: new text, leaving, open, save as, open with
// wildcards and change directory.
#include "app/app_commands.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/ctrl_break.h"
#include "app/editor_app.h"
#include "app/file_opening.h"
#include "app/menu_bar.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/payloads.h"
#include "common/program_events.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/text_windows.h"
#include "platform/dos_files.h"
#include "textui/button.h"
#include "textui/chdir_dialog.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/file_dialog.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/modal_view.h"
#include "textui/static_text.h"

namespace quill {

namespace {

constexpr uint8_t kSaveAsHistory = 100, kOpenHistory = 101, kChangeDirHistory = 102,
                  kWildcardHistory = 116;
constexpr uint16_t hcWildcardMask = 205;

// Compares with the names of the open text views only; a file on disk does not count as in use.
bool NameInUse(const std::string& path) {
  for (TTextView* v : TTextView::AllViews())
    if (v->FileName() == path) return true;
  return false;
}

std::string ExtensionPart() {
  const std::string& ext = Options().DefaultExt;
  // A default extension with wildcards, such as "*", serves as a dialog mask but cannot be part of
  // a file name, so the name then gets no extension.
  if (ext.empty() || ext.find_first_of("*?") != std::string::npos) return {};
  return "." + ext;
}

}  // namespace

// Tries NONAME00 to NONAME99 and returns the first full path that no view has: with "TXT" as
// extension and NONAME00.TXT open, the result ends in NONAME01.TXT. When all hundred are taken the
// result is empty, which NewText reports.
std::string FreeNoNameFile() {
  for (int n = 0; n < 100; ++n) {
    char base[16];
    std::snprintf(base, sizeof base, "NONAME%02d", n);
    std::string path = ExpandPath(base + ExtensionPart());
    if (!NameInUse(path)) return path;
  }
  return {};
}

void NewText() {
  std::string name = FreeNoNameFile();
  if (name.empty()) {
    MessageBox(
        "Zu viele NoName-Fenster ge\x94"
        "ffnet!",
        mfError | mfOKButton);
    return;
  }
  RequestOpenFile(name);
}

// Hands the name to the application as an event and waits for the answer, so the pointer to name
// need only hold during the call. A cleared event means it was handled, and only then is infoPtr
// read as the window; it may still be null.
TWindow* RequestOpenFile(const std::string& name) {
  if (!TProgram::application) return nullptr;
  TEvent e = EventOf<cmOpenFile>(&name);
  TProgram::application->HandleEvent(e);
  return e.what == evNothing ? static_cast<TWindow*>(e.message.infoPtr) : nullptr;
}

// Asks in stages, and each refusal ends the attempt: first the exit query, then the windows. A
// true result means that cmQuit has been queued, not that the program has ended.
bool ExitProgram() {
  if (!Events().exitQuery.Ask()) return false;
  TDeskTop* desk = TProgram::deskTop;
  if (desk) {
    desk->ForEach([](TView* v) {
      TEvent e = TEvent::Command(cmPrepareClose);
      v->HandleEvent(e);
    });
  }
  // Set just for the length of the close query, and reset before the answer is looked at, so that
  // a refused exit does not leave it on.
  AppState().programQuitting = true;
  // An answer to this broadcast is an objection; silence from all views lets the program end.
  void* answered = desk ? Message(desk, evBroadcast, cmCloseQuery, nullptr) : nullptr;
  AppState().programQuitting = false;
  if (answered) return false;
  TProgram::application->PutEvent(TEvent::Command(cmQuit));
  return true;
}

void OpenDialog() {
  // An empty default extension gives the mask "*.*", and "TXT" gives "*.TXT".
  std::string ext = Options().DefaultExt.empty() ? "*" : Options().DefaultExt;
  TModalView<TFileDialog> d("*." + ext,
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOpenButton | fdReplaceButton | fdHelpButton, kOpenHistory);
  d->helpCtx = hcOpenDialog;
  if (d->fileName) d->fileName->SetText(AppState().lastOpened);
  if (!d.Valid()) return;
  uint16_t result = d.Run();
  std::string name = d->GetFileName();
  if (result == cmCancel || name.empty()) return;
  auto* app = TEditorApp::Instance();
  const bool other = TextWindowCount() > 0;
  // Replacing needs a text window to load into; with none open, the replace button falls through
  // and opens the file as usual.
  if (result == cmFileReplace && other) {
    if (!Send<cmReopen>(TProgram::deskTop, evCommand, &name)) {
      if (app) app->OutOfMemory();
      TProgram::application->PutEvent(TEvent::Command(cmClose));
    }
    return;
  }
  AppState().lastOpened = name;
  RequestOpenFile(name);
}

void SaveAsDialog() {
  std::string mask =
      "*." + (Options().DefaultExt.empty() ? std::string("*") : Options().DefaultExt);
  TModalView<TFileDialog> d(mask, "Datei speichern unter", "~N~ame", fdOKButton | fdHelpButton,
                            kSaveAsHistory);
  d->helpCtx = hcSaveAsDialog;
  if (!d.Valid()) return;
  uint16_t result = d.Run();
  std::string name = d->GetFileName();
  if (result == cmCancel || name.empty()) return;
  // A trailing dot is dropped, so "BRIEF." becomes "BRIEF". A lone "." becomes empty, hence the
  // second test.
  if (name.back() == '.') name.pop_back();
  if (name.empty()) return;
  // The broadcast is the second choice, sent only if no view took cmSaveUnder; sending both would
  // ask for the file to be saved twice.
  if (!Send<cmSaveUnder>(TProgram::deskTop, evCommand, &name))
    Send<cmSaveContentAs>(TProgram::deskTop, evBroadcast, &name);
}

std::string ShortenedDirectory(std::string dir) {
  // At most 29 characters pass unchanged: with the 23 of "Aktuelles Verzeichnis: " they just fill
  // the 52 columns of the dialog's text.
  if (dir.size() < 30) return dir;
  // Keep the root ("C:\" or "/"), drop leading directory names and mark the gap.
  size_t root = dir.find_first_of("/\\");
  if (root == std::string::npos) return dir;
  const char sep = dir[root];
  std::string head = dir.substr(0, root + 1);
  std::string rest = dir.substr(root + 1);
  bool cut = false;
  // The limit of 25 leaves four characters for "..." and the separator.
  // "C:\PROJEKTE\QUELLEN\TEXTE\BRIEFE" has 32; without "PROJEKTE\" it has 23, and the result is
  // "C:\...\QUELLEN\TEXTE\BRIEFE". The last name is kept whole even if it is too long.
  while (head.size() + rest.size() > 25) {
    size_t next = rest.find(sep);
    if (next == std::string::npos) break;
    rest.erase(0, next + 1);
    cut = true;
  }
  if (!cut) return dir;
  return head + "..." + std::string(1, sep) + rest;
}

void OpenWildcardDialog() {
  TModalView<TDialog> d(TRect(0, 0, 56, 12),
                        "\x99"
                        "ffnen mit Jokerzeichen");
  d->options |= ofCentered;
  d->helpCtx = hcOpenWildcardDialog;
  std::string dir = "Aktuelles Verzeichnis: " + ShortenedDirectory(CurrentDirectory());
  d->Insert(new TStaticText(TRect(2, 3, 54, 4), dir));
  auto* mask = new TInputLine(TRect(14, 5, 51, 6), 79);
  mask->helpCtx = hcWildcardMask;
  d->Insert(mask);
  d->Insert(new THistory(TRect(51, 5, 54, 6), mask, kWildcardHistory));
  d->Insert(new TLabel(TRect(1, 5, 14, 6), "~M~aske    :   ", mask));
  d->Insert(new TStaticText(TRect(2, 7, 54, 8), "Ladevorgang mit Ctrl-Break abbrechen. "));
  d->Insert(new TButton(TRect(6, 9, 17, 11), "~H~ilfe", cmHelp, bfNormal));
  d->Insert(new TButton(TRect(22, 9, 33, 11), "O~K~", cmOK, bfDefault));
  d->Insert(new TButton(TRect(37, 9, 48, 11), "Abbruch", cmCancel, bfNormal));
  d->SelectNext(false);
  if (!d.Valid()) return;
  uint16_t result = d.Run();
  std::string text = mask->Text();
  if (result != cmOK || text.empty()) return;
  // Off only while the files load, and on again before the message box. An interruption is found
  // afterwards in BreakRequest, which is cleared so that it is not reported twice.
  BreakArmed = false;
  OpenMatchingFiles(text);
  BreakArmed = true;
  if (BreakRequest) {
    BreakRequest = false;
    MessageBox(
        "\xAE\x99"
        "ffnen mit Jokerzeichen\xAF unterbrochen.",
        mfInformation | mfOKButton);
  }
}

void ChangeDirDialog() {
  TModalView<TChDirDialog> d(0, kChangeDirHistory);
  if (!d.Valid()) return;
  d.Run();
  // Runs over a copy of the list, so a change to the desktop's views cannot upset the loop. The
  // titles are refreshed whatever the dialog's result was.
  for (TView* v : std::vector<TView*>(TProgram::deskTop->SubViews()))
    if (auto* w = dynamic_cast<TTextWindow*>(v)) w->UpdateTitle();
  TProgram::deskTop->DrawView();
}

}  // namespace quill
