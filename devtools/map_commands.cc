/*
 * Leads the user from a runtime error address to the source line, using a MAP file.
 * FindRuntimeErrorCommand asks for the address and passes it to LookupRuntimeError, which searches
 * the MAP file, makes the position found the only entry of the error navigator and lets the
 * navigator show it. The last valid address is kept in a service of the program context and fills
 * in the next dialog. MapFileCommand changes the MAP file name in the string it is given.
 */
#include "devtools/map_commands.h"

#include <algorithm>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "devtools/error_navigation.h"
#include "devtools/eval_commands.h"
#include "devtools/eval_dialog_parts.h"
#include "devtools/map_lookup.h"
#include "platform/dos_files.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
#include "textui/history.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {

using namespace eval_parts;

namespace {

constexpr uint8_t kAddressHistory = 118;
constexpr uint8_t kMapFileHistory = 117;

// Sends the command straight to the status line and does nothing if there is none. The cast only
// satisfies the event's non-const pointer; the text has to stay valid during the call.
void ToStatusLine(uint16_t command, const char* text = nullptr) {
  if (!TProgram::statusLine) return;
  TEvent e = TEvent::Command(command, const_cast<char*>(text));
  TProgram::statusLine->HandleEvent(e);
}

// A DOS name of the MAP file on this system: "\" separates directories, and a file that does
// not exist under that spelling is looked for without regard to case (LINKER.PAS may be
// linker.pas on disk).
std::string SourceFile(const std::string& name) {
  // SRC\LINKER.PAS becomes SRC/LINKER.PAS and is then expanded. If neither that spelling nor a
  // search finds a file, the expanded path is returned all the same, so the result need not exist.
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  path = ExpandPath(path);
  if (!FileExists(path))
    if (const std::vector<std::string> found = FindFiles(path); !found.empty()) return found[0];
  return path;
}

}  // namespace

namespace {

struct TRuntimeAddress {
  std::string address = kInitialRuntimeAddress;
};

}  // namespace

std::string& LastRuntimeAddress() {
  return Context().Service<TRuntimeAddress>().address;
}

TDialog* MakeRuntimeAddressDialog() {
  auto* d = new TDialog(TRect(0, 0, 39, 8), "Laufzeitfehler suchen");
  d->options |= ofCentered;
  d->helpCtx = hcRuntimeErrorDialog;
  TInputLine* input = InsertInput(d, TRect(12, 2, 24, 3), 9, hcRuntimeErrorAddress);
  d->Insert(new THistory(TRect(24, 2, 27, 3), input, kAddressHistory));
  InsertLabel(d, 2, 2, "Adresse", input);
  InsertOkCancelHelp(d, 2, 5);
  d->FocusFirst();
  return d;
}

// Each round builds a new dialog and fills it with the text of the previous one, so an invalid
// address can be corrected. Only a normalized address is remembered. Without a desktop the loop
// does not run and the result is empty, as after a cancelled dialog.
std::string AskRuntimeAddress() {
  std::string text = LastRuntimeAddress();
  while (TProgram::deskTop) {
    TDialog* d = MakeRuntimeAddressDialog();
    TInputLine* input = nullptr;
    // The dialog does not hand out its input line, so the first one among its controls is taken;
    // another input line placed before it would receive the address.
    for (TView* v : d->Controls())
      if (!input) input = dynamic_cast<TInputLine*>(v);
    input->SetText(text);
    const uint16_t r = TProgram::deskTop->ExecView(d);
    // Has to be read before the dialog is deleted, since the input line belongs to it.
    text = input->Text();
    delete d;
    if (r != cmOK) return {};
    std::string normalized;
    if (NormalizeRuntimeAddress(text, normalized)) {
      LastRuntimeAddress() = normalized;
      return normalized;
    }
    MessageBox(kMsgBadAddress, mfError | mfOKButton);
  }
  return {};
}

bool LookupRuntimeError(const std::string& mapFile, const std::string& address) {
  TErrorNavigator& n = ErrorNavigator();
  // Cleared before the search, so a failed lookup leaves no older errors to step through.
  n.Clear();
  const std::string busy = FormatLiteral(std::string(HintText(hcFindingRuntimeError))) + "  ";
  ToStatusLine(cmLoadBegin, busy.c_str());
  const TMapLookupResult r = LookupMapFile(mapFile, address, [] { ToStatusLine(cmLoadProgress); });
  // Sent before the result is examined, so the progress display is ended for every status and
  // before a message box opens.
  ToStatusLine(cmLoadEnd);
  switch (r.status) {
    case TMapLookupStatus::OpenFailed: MessageBox(kMsgMapOpen, mfError | mfOKButton); return false;
    case TMapLookupStatus::NoLineNumbers:
      MessageBox(kMsgNoLineNumbers, mfError | mfOKButton);
      return false;
    case TMapLookupStatus::NotFound: MessageBox(kMsgNotFound, mfError | mfOKButton); return false;
    case TMapLookupStatus::Found: break;
  }
  TErrorInfo info;
  // A section without a file name leaves File empty, and SourceFile is not called, as it would
  // expand the empty name to a path.
  info.File = r.file.empty() ? std::string() : SourceFile(r.file);
  info.Line = r.line;
  TErrorList list;
  list.Insert(info);
  n.Replace(std::move(list), 0);
  const TShowError shown = n.Show();
  ReportShowError(shown, kMsgNoViewForPosition);
  return shown == TShowError::Shown;
}

void FindRuntimeErrorCommand(const std::string& mapFile) {
  const std::string address = AskRuntimeAddress();
  if (!address.empty()) LookupRuntimeError(mapFile, address);
}

// The result tells whether the string changed: clearing an empty name, or confirming an empty or
// unchanged one, returns false. The name is read from the dialog before it is deleted.
bool MapFileCommand(std::string& mapFile) {
  if (!TProgram::deskTop) return false;
  auto* d = new TFileDialog("*.MAP", "MAP-Datei bestimmen", "~N~ame",
                            fdOKButton | fdClearButton | fdHelpButton, kMapFileHistory);
  d->helpCtx = hcMapFileDialog;
  if (d->fileName && !mapFile.empty()) d->fileName->SetText(mapFile);
  const uint16_t r = TProgram::deskTop->ExecView(d);
  const std::string name = d->GetFileName();
  delete d;
  if (r == cmFileClear) {
    const bool changed = !mapFile.empty();
    mapFile.clear();
    return changed;
  }
  if ((r != cmOK && r != cmFileOpen) || name.empty() || name == mapFile) return false;
  mapFile = name;
  return true;
}

}  // namespace quill
